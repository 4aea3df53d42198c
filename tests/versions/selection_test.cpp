// The installer copy's categories and the selection tree's rule.
#include <gtest/gtest.h>

#include "components/install_manager.h"
#include "support/scripted_host.h"
#include "versions/category_list.h"
#include "versions/selection_tree.h"

namespace vx {
namespace {

// Only the name and the category are set; every other field keeps its default.
ComponentRecord Record(const std::string& name, const std::string& category) {
    ComponentRecord record;
    record.m_strName = name;
    record.m_strCategory = category;
    return record;
}

// Categories group records in first-seen order and match names regardless of case, keeping the
// first spelling, so "readme" joins "Readme". Each item keeps its record's index. A Help Files
// category is appended last, with an item of kind 0 and record index -1. Category lookup ignores
// case and gives nullptr when nothing matches.
TEST(CategoryList, GroupsRecordsInFirstOccurrenceOrderWithHelpLast) {
    test::ScriptedHost host;
    hvInstallManagerBase manager(host, "/nowhere");
    manager.SetComponents({Record("r0", "Readme"), Record("p0", "Prerequisites"),
                           Record("r1", "readme"), Record("p1", "Prerequisites")});
    DownloadCategoryList list;
    // The stale category must be discarded, or the size would be 4.
    list.categories.push_back({"stale", {}});
    BuildCategoryList(list, manager);
    ASSERT_EQ(list.categories.size(), 3u);
    EXPECT_EQ(list.categories[0].name, "Readme");
    ASSERT_EQ(list.categories[0].items.size(), 2u);
    EXPECT_EQ(list.categories[0].items[1].name, "r1");
    // r1 was the third record given to SetComponents, hence index 2.
    EXPECT_EQ(list.categories[0].items[1].recordIndex, 2);
    EXPECT_EQ(list.categories[0].items[1].kind, 1);
    EXPECT_EQ(list.categories[0].items[1].selected, 1);
    EXPECT_EQ(list.categories[1].items[1].recordIndex, 3);
    EXPECT_EQ(list.categories[2].name, "Help Files");
    const DownloadCategoryItem* help = FindCategoryItem(list.categories[2], "help files");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->kind, 0);
    EXPECT_EQ(help->recordIndex, -1);
    EXPECT_EQ(FindCategory(list, "PREREQUISITES"), &list.categories[1]);
    EXPECT_EQ(FindCategory(list, "Modules"), nullptr);
}

// Adding to a new category already places one item in it, so the item loop starts at 1 to reach
// kMaxCategoryItems. "C0" and "c0" land in the same category. Any add past a limit returns false
// and adds nothing.
TEST(CategoryList, LimitsDropEntriesSilently) {
    DownloadCategoryList list;
    for (std::size_t i = 0; i < kMaxCategories; ++i)
        EXPECT_TRUE(AddToCategory(list, "c" + std::to_string(i), {}));
    EXPECT_FALSE(AddToCategory(list, "one too many", {}));
    EXPECT_EQ(list.categories.size(), kMaxCategories);
    for (std::size_t i = 1; i < kMaxCategoryItems; ++i)
        EXPECT_TRUE(AddToCategory(list, "C0", {}));
    EXPECT_FALSE(AddToCategory(list, "c0", {}));
    EXPECT_EQ(list.categories[0].items.size(), kMaxCategoryItems);
    // An item built from {} is named "Download component".
    EXPECT_EQ(list.categories[0].items[0].name, "Download component");
}

// Nodes: 0 All, 1 A, 2 a1, 3 a2, 4 B, 5 b1, 6 Help Files, 7 Help Files.
DownloadCategoryList SampleList() {
    DownloadCategoryList list;
    AddToCategory(list, "A", {1, 0, 1, "a1", -1});
    AddToCategory(list, "A", {1, 1, 1, "a2", -1});
    AddToCategory(list, "B", {1, 2, 1, "b1", -1});
    // The emptied category gets no tree node, which is why the sample has 8 nodes.
    AddToCategory(list, "Empty", {});
    list.categories.back().items.clear();
    // The Help Files category and its single item both take kHelpFilesName, giving nodes 6 and 7.
    AddToCategory(list, kHelpFilesName, {0, -1, 1, kHelpFilesName, -1});
    return list;
}

// One character per node: 'x' for ticked, '.' for clear.
std::string States(const SelectionTree& tree) {
    std::string states;
    for (const auto& node : tree.Nodes())
        states += node.checked ? 'x' : '.';
    return states;
}

// Trace for {2}: clearing a1 clears A and All. B is settled as ticked because b1 is ticked, and
// both Help Files nodes stay ticked, giving "...xxxxx".
TEST(SelectionTree, ToggleRuleAsClicksAndStates) {
    const struct {
        std::vector<int> clicks;
        std::string states;
    } cases[] = {
        {{}, "..xx.x.x"},         // entries ticked, "All" and categories not yet
        {{2}, "...xxxxx"},        // one entry cleared: its category and "All"
        {{2, 2}, "xxxxxxxx"},     // ticked again: everything complete
        {{0}, "xxxxxxxx"},        // "All" ticked
        {{0, 0}, "........"},     // "All" cleared clears everything
        {{0, 0, 1}, ".xxx...."},  // a category ticks its entries
        {{0, 0, 1, 4, 6}, "xxxxxxxx"},
        {{0, 4}, ".xxx..xx"},  // one category cleared clears "All"
        {{6}, "xxxxxxxx"},     // the first toggle settles every category
    };
    for (const auto& c : cases) {
        DownloadCategoryList list = SampleList();
        SelectionTree tree(list);
        ASSERT_EQ(tree.Nodes().size(), 8u);
        for (int click : c.clicks)
            tree.Toggle(click);
        EXPECT_EQ(States(tree), c.states) << ::testing::PrintToString(c.clicks);
    }
}

TEST(SelectionTree, SelectTakesTheEntriesItemsOnly) {
    DownloadCategoryList list = SampleList();
    SelectionTree tree(list);
    // Building the tree writes each item's node index back into the list; a2 is node 3.
    EXPECT_EQ(list.categories[0].items[1].treeItem, 3);
    tree.Toggle(2);  // a1 cleared
    tree.Toggle(5);  // b1 cleared
    // ApplySelection writes the ticks into the items and returns how many are selected: a2 and the
    // Help Files item, so 2. The later 0, after "All" is cleared, fits the same count.
    EXPECT_EQ(tree.ApplySelection(list), 2);
    EXPECT_EQ(list.categories[0].items[0].selected, 0);
    EXPECT_EQ(list.categories[0].items[1].selected, 1);
    EXPECT_EQ(list.categories[1].items[0].selected, 0);
    // Index 3 is Help Files, because the empty category holds index 2.
    EXPECT_EQ(list.categories[3].items[0].selected, 1);

    // A second dialog starts from the previous choice.
    SelectionTree again(list);
    // The new tree ticks only a2 and the Help Files item, from their selected flags; the
    // categories and All start clear.
    EXPECT_EQ(States(again), "...x...x");
    again.Toggle(0);
    again.Toggle(0);
    EXPECT_EQ(again.ApplySelection(list), 0);
}

}  // namespace
}  // namespace vx
