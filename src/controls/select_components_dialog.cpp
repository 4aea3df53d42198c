/*
 * Shows a SelectionTree built from the category list as a checkable QTreeWidget with one item per
 * node. m_items maps a node index to its item, and each item stores its index under UserRole. A
 * user toggle is written to the model, propagated on a later event-loop pass, and then every check
 * box is repainted from the model. Select applies the model to the list.
 */
#include "controls/select_components_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/property_page_base.h"
#include "controls/dialog_units.h"
#include "ui/host.h"
#include "versions/selection_tree.h"

namespace vx {

DSelectInstallerComponents::DSelectInstallerComponents(DownloadCategoryList& list, QWidget* parent)
    : QDialog(parent), m_list(list), m_tree(std::make_unique<SelectionTree>(list)) {
    setWindowTitle("Select Installer Components");
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Please select the installer components to copy", this));
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName("SelectionTree");
    m_pTree->setHeaderHidden(true);
    m_pTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pTree->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_pTree, 1);

    const auto& nodes = m_tree->Nodes();
    m_items.resize(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& node = nodes[i];
        // A node's parent must come before it in Nodes(); otherwise m_items[node.parent] is still
        // null when the child is made.
        QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(m_pTree)
                                                : new QTreeWidgetItem(m_items[node.parent]);
        item->setText(0, QString::fromStdString(node.text));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The node index is stored on the item, so OnItemChanged maps back to the model without a
        // search.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        m_items[i] = item;
    }
    m_pTree->expandAll();
    ShowStates();
    // The signal is connected after the first ShowStates, so filling the tree raises no toggles.
    connect(m_pTree, &QTreeWidget::itemChanged, this, &DSelectInstallerComponents::OnItemChanged);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* select = buttons->addButton("Select", QDialogButtonBox::AcceptRole);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    select->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &DSelectInstallerComponents::OnSelect);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(DluSize(220, 240));
}

DSelectInstallerComponents::~DSelectInstallerComponents() = default;

void DSelectInstallerComponents::ShowStates() {
    // setCheckState emits itemChanged. The flag makes OnItemChanged ignore these changes made by
    // the code itself, which would otherwise be handled as user toggles.
    m_bShowing = true;
    const auto& nodes = m_tree->Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        m_items[i]->setCheckState(0, nodes[i].checked ? Qt::Checked : Qt::Unchecked);
    m_bShowing = false;
}

void DSelectInstallerComponents::OnItemChanged(QTreeWidgetItem* item) {
    if (m_bShowing || item == nullptr)
        return;
    // The index stored at construction, for example 0 for "All".
    const int node = item->data(0, Qt::UserRole).toInt();
    m_tree->SetChecked(node, item->checkState(0) == Qt::Checked);
    // Handled once the toggle is complete.
    QTimer::singleShot(0, this, [this, node] { HandleToggle(node); });
}

// Lets the model carry the node's state through the tree, then repaints every item from the model,
// so the view never shows a state the model lacks.
void DSelectInstallerComponents::HandleToggle(int node) {
    m_tree->Propagate(node);
    ShowStates();
}

void DSelectInstallerComponents::OnSelect() {
    // A zero result shows the message and keeps the dialog open; any other result accepts it.
    if (m_tree->ApplySelection(m_list) == 0) {
        ovDPropertyPageBase::Host().MessageBox(kSelectAtLeastOne, ui::kAppTitle, ui::Buttons::Ok);
        return;
    }
    accept();
}

}  // namespace vx
