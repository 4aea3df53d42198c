#pragma once
// The check-box tree of the installer-copy selection: "All", one item per
// category with entries, one per entry. The view shows it; the rules of
// toggling and of "Select" live here.
#include <string>
#include <vector>

#include "versions/category_list.h"

namespace vx {

inline constexpr const char* kSelectAtLeastOne =
    "Please select at least one component to download.";

class SelectionTree {
  public:
    struct Node {
        std::string text;
        int parent = -1;
        std::vector<int> children;
        bool checked = false;
    };

    // Builds the tree from the list and remembers each entry's node in its
    // tree item; entries start with their selected flag, "All" and the
    // categories cleared.
    explicit SelectionTree(DownloadCategoryList& list);

    const std::vector<Node>& Nodes() const { return nodes_; }
    static constexpr int kRoot = 0;

    // The user's toggle of one check box (the view has flipped it already
    // when it calls SetChecked; Toggle does both).
    void SetChecked(int node, bool checked) { nodes_.at(node).checked = checked; }
    // The deferred step after a toggle: the node's state goes to all its
    // descendants, then every item with children is ticked exactly when
    // all of its children are.
    void Propagate(int node);
    void Toggle(int node);

    // "Select": the entries' flags from their items; the number selected.
    int ApplySelection(DownloadCategoryList& list) const;

  private:
    int Add(const std::string& text, int parent);
    void SetDescendants(int node, bool checked);
    bool Recompute(int node);

    std::vector<Node> nodes_;
};

}  // namespace vx
