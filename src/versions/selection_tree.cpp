/*
 * Holds the check-box tree as a flat vector of nodes linked by index, with node 0 the "All" root,
 * and stores each entry's node index in its treeItem so that choices can be written back. A toggle
 * sets one node. Propagate then pushes that state down and recomputes every parent from its
 * children. ApplySelection copies the leaf states into the entries' selected flags.
 */
#include "versions/selection_tree.h"

namespace vx {

SelectionTree::SelectionTree(DownloadCategoryList& list) {
    Add("All", -1);
    for (auto& category : list.categories) {
        if (category.items.empty())
            continue;
        const int categoryNode = Add(category.name, kRoot);
        for (auto& item : category.items) {
            item.treeItem = Add(item.name, categoryNode);
            nodes_[item.treeItem].checked = item.selected != 0;
        }
    }
}

int SelectionTree::Add(const std::string& text, int parent) {
    // Children are linked by index, so ids stay valid as nodes are appended; the root's parent of
    // -1 leaves it unlinked.
    nodes_.push_back({text, parent, {}, false});
    const int id = static_cast<int>(nodes_.size()) - 1;
    if (parent >= 0)
        nodes_[parent].children.push_back(id);
    return id;
}

void SelectionTree::SetDescendants(int node, bool checked) {
    for (int child : nodes_[node].children) {
        nodes_[child].checked = checked;
        SetDescendants(child, checked);
    }
}

bool SelectionTree::Recompute(int node) {
    Node& n = nodes_[node];
    // A node without children keeps its own state; this includes "All" when no category has
    // entries.
    if (n.children.empty())
        return n.checked;
    bool all = true;
    for (int child : n.children) {
        // Every child is recomputed, not only up to the first cleared one.
        all = Recompute(child) && all;
    }
    nodes_[node].checked = all;
    return all;
}

void SelectionTree::Propagate(int node) {
    SetDescendants(node, nodes_.at(node).checked);
    // Recomputing from the root also settles every ancestor, e.g. clearing one entry clears its
    // category and "All".
    Recompute(kRoot);
}

void SelectionTree::Toggle(int node) {
    SetChecked(node, !nodes_.at(node).checked);
    Propagate(node);
}

int SelectionTree::ApplySelection(DownloadCategoryList& list) const {
    int count = 0;
    for (auto& category : list.categories) {
        for (auto& item : category.items) {
            // An entry whose treeItem is outside the tree counts as unselected.
            const bool ticked = item.treeItem >= 0 &&
                                item.treeItem < static_cast<int>(nodes_.size()) &&
                                nodes_[item.treeItem].checked;
            item.selected = ticked ? 1 : 0;
            count += ticked ? 1 : 0;
        }
    }
    return count;
}

}  // namespace vx
