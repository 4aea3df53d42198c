#pragma once
// DSelectInstallerComponents: the categories of an installer copy as a tree
// with check boxes under "All". A toggle is handled after it has happened:
// the item's state goes to its descendants, then every parent is ticked
// exactly when all its children are. "Select" takes the entries' states.
#include <QDialog>
#include <memory>
#include <vector>

#include "versions/category_list.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class SelectionTree;

class DSelectInstallerComponents : public QDialog {
    Q_OBJECT
  public:
    explicit DSelectInstallerComponents(DownloadCategoryList& list, QWidget* parent = nullptr);
    ~DSelectInstallerComponents() override;

    QTreeWidget* Tree() const { return m_pTree; }
    // The tree item of a node of the selection tree (0 is "All").
    QTreeWidgetItem* Item(int node) const { return m_items.at(node); }
    // "Select": the flags from the tree; stays open after the message when
    // nothing is ticked.
    void OnSelect();

  private:
    void OnItemChanged(QTreeWidgetItem* item);
    void HandleToggle(int node);
    void ShowStates();

    DownloadCategoryList& m_list;
    std::unique_ptr<SelectionTree> m_tree;
    QTreeWidget* m_pTree = nullptr;
    std::vector<QTreeWidgetItem*> m_items;
    bool m_bShowing = false;
};

}  // namespace vx
