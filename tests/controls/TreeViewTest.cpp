/*
 * Tests the tree control against a NotifyParent that records notices. The fixture builds three
 * items: root with one child, and a second top-level item named other. It gives them item data 1,
 * 2 and 3, pumps messages and clears the record, so each test starts empty. The tests check
 * structure queries, the order of notification codes after mouse, keyboard and program actions,
 * and scrolling that keeps the selection or a long text in view. They also check selection after
 * deletion, and that texts stay intact through many inserts, renames and deletions.
 */
#include "CommonCtlTestSupport.h"

#include <vector>

namespace qvtest {
namespace {

class TreeViewTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(parent.Make());
        // TVS_HASBUTTONS with TVS_LINESATROOT gives top-level items an expand button left of the
        // label, which the button test hits 12 pixels left of the label.
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                CRect(5, 5, 205, 205), &parent, 3001));
        root = tree.InsertItem(u"产品", 0, 0);
        tree.SetItemData(root, 1);
        child = tree.InsertItem(u"断路器", 0, 0, root);
        tree.SetItemData(child, 2);
        // Inserted with no parent, other goes after root at the top level and becomes root's next
        // sibling.
        other = tree.InsertItem(u"附件", 0, 0);
        tree.SetItemData(other, 3);
        qv::PumpMessages();
        parent.Clear();
    }
    NotifyParent parent;
    CTreeCtrl tree;
    // These handles stay valid only until their items are deleted; after DeleteAllItems they name
    // no node.
    HTREEITEM root = nullptr, child = nullptr, other = nullptr;
};

TEST_F(TreeViewTest, StructureAndItemData) {
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), child);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_EQ(tree.GetNextSiblingItem(root), other);
    EXPECT_EQ(tree.GetItemText(child), CString(u"断路器"));
    EXPECT_EQ(tree.GetItemData(other), 3u);
    // The child is hidden until its parent is expanded.
    CRect r;
    // While root is collapsed, child is not shown, so GetItemRect fails for it.
    EXPECT_FALSE(tree.GetItemRect(child, &r, TRUE));
    // Expanding an item that has no children fails and leaves the expanded bit clear.
    EXPECT_FALSE(tree.Expand(other, TVE_EXPAND));   // nothing under it to show
    EXPECT_FALSE(tree.GetItemState(other, TVIS_EXPANDED));
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_TRUE(parent.Codes().empty());   // expanding by program tells nothing
    EXPECT_TRUE(tree.GetItemRect(child, &r, TRUE));
    EXPECT_TRUE(tree.DeleteItem(child));
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    EXPECT_EQ(tree.GetCount(), 2u);
}

TEST_F(TreeViewTest, ClickSelectsWithNotificationsInOrder) {
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(other, &r, TRUE));
    user.Click(&tree, r.CenterPoint());
    // The click also focuses the tree, which is why NM_SETFOCUS comes ahead of the selection pair.
    EXPECT_EQ(parent.Codes(true), (std::vector<UINT>{NM_SETFOCUS, TVN_SELCHANGING, TVN_SELCHANGED, NM_CLICK}));
    EXPECT_EQ(tree.GetSelectedItem(), other);
    // The third notice is TVN_SELCHANGED; its item data 3 is the value given to other.
    const Notice& sel = parent.notices[2];
    EXPECT_EQ(sel.treeParam, 3);
    parent.Clear();
    tree.SelectItem(root);   // by program: notified too
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TVN_SELCHANGED}));
}

TEST_F(TreeViewTest, ButtonsExpandAndDoubleClickOpens) {
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(root, &r, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(r.CenterPoint(), &flags), root);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    // A point 12 pixels left of the label lies on the expand button of the same row.
    HTREEITEM hit = tree.HitTest(CPoint(r.left - 12, r.CenterPoint().y), &flags);
    EXPECT_EQ(hit, root);
    EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
    user.Click(&tree, CPoint(r.left - 12, r.CenterPoint().y));
    // A click on the button expands root, reporting TVN_ITEMEXPANDING before TVN_ITEMEXPANDED,
    // with NM_CLICK last.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, NM_CLICK}));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));
    parent.Clear();
    ASSERT_TRUE(tree.GetItemRect(child, &r, TRUE));
    // The full sequence of a double click is not fixed here, so the test only checks that
    // NM_DBLCLK is present and that child is selected.
    user.DoubleClick(&tree, r.CenterPoint());
    auto codes = parent.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_NE(std::find(codes.begin(), codes.end(), NM_DBLCLK), codes.end());
    EXPECT_EQ(tree.GetSelectedItem(), child);
}

TEST_F(TreeViewTest, RightClickLeavesTheSelection) {
    tree.SelectItem(root);
    parent.Clear();
    CRect r;
    tree.GetItemRect(other, &r, TRUE);
    // A right click reports only NM_RCLICK and leaves root selected.
    user.RightClick(&tree, r.CenterPoint());
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{NM_RCLICK}));
    EXPECT_EQ(tree.GetSelectedItem(), root);
}

TEST_F(TreeViewTest, ScrollsToShowTheSelection) {
    // Forty children under other are taller than the 200-pixel pane; the loop then walks the
    // siblings to reach the last one.
    for (int i = 0; i < 40; ++i) tree.InsertItem(u"项", 0, 0, other);
    tree.Expand(other, TVE_EXPAND);
    HTREEITEM last = tree.GetChildItem(other);
    for (HTREEITEM n = last; n; n = tree.GetNextSiblingItem(n)) last = n;
    tree.SelectItem(last);
    CRect r;
    // With FALSE the whole row is measured. It must lie inside the client area, and the first
    // visible item is no longer root, so SelectItem scrolled the tree.
    ASSERT_TRUE(tree.GetItemRect(last, &r, FALSE));
    CRect client;
    tree.GetClientRect(&client);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, client.bottom);
    EXPECT_NE(tree.GetFirstVisibleItem(), root);
}

TEST_F(TreeViewTest, ItemsWiderThanThePaneScrollSidewaysUnlessTheStyleSaysNo) {
    EXPECT_FALSE(tree.GetStyle() & WS_HSCROLL);
    HTREEITEM wide = tree.InsertItem(u"夸维林低压电器选型手册 2024 年版 完整目录与技术参数", 0, 0);
    // The horizontal bar appears only after pumping, once the wide text has been measured.
    qv::PumpMessages();
    ASSERT_TRUE(tree.GetStyle() & WS_HSCROLL);
    CRect before, after;
    ASSERT_TRUE(tree.GetItemRect(wide, &before, TRUE));
    tree.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    ASSERT_TRUE(tree.GetItemRect(wide, &after, TRUE));
    // SB_LINERIGHT moves the content 8 pixels left.
    EXPECT_EQ(before.left - 8, after.left);
    tree.SendMessage(WM_HSCROLL, SB_RIGHT);
    ASSERT_TRUE(tree.GetItemRect(wide, &after, TRUE));
    CRect client;
    tree.GetClientRect(&client);
    // SB_RIGHT scrolls to the end, so the label's right edge lands within 10 pixels of the
    // client's right edge.
    EXPECT_LE(after.right, client.right + 1);   // the end of the text comes into view
    EXPECT_GT(after.right, client.right - 10);

    CTreeCtrl narrow;
    // TVS_NOHSCROLL keeps the bar off even for the same wide text.
    ASSERT_TRUE(narrow.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_NOHSCROLL, CRect(210, 5, 310, 205), &parent, 3002));
    narrow.InsertItem(u"夸维林低压电器选型手册 2024 年版 完整目录与技术参数", 0, 0);
    qv::PumpMessages();
    EXPECT_FALSE(narrow.GetStyle() & WS_HSCROLL);
    narrow.DestroyWindow();
    // Once the wide item is deleted and messages are pumped, no item overflows and the bar goes
    // away.
    tree.DeleteItem(wide);
    qv::PumpMessages();
    EXPECT_FALSE(tree.GetStyle() & WS_HSCROLL);
}

TEST_F(TreeViewTest, SelectedStateBitDoesNotMoveTheSelection) {
    // Setting the bit highlights; selecting the item afterwards is still a change the parent hears.
    tree.SetItemState(root, TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_SELECTED));
    tree.SelectItem(root);
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TVN_SELCHANGED}));
    EXPECT_EQ(tree.GetSelectedItem(), root);
}

TEST_F(TreeViewTest, DeletingTheSelectionSelectsANeighbour) {
    tree.Expand(root, TVE_EXPAND);
    tree.SelectItem(child);
    parent.Clear();
    // Deleting the selected child reports its deletion first, then moves the selection to root and
    // reports TVN_SELCHANGED.
    tree.DeleteItem(child);
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TVN_DELETEITEM, TVN_SELCHANGED}));
    EXPECT_EQ(tree.GetSelectedItem(), root);
    parent.Clear();
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

// Texts outlive many others replaced and deleted around them (the tree keeps its texts together
// and packs them when most of the room is unused).
TEST_F(TreeViewTest, TextsSurviveReplacementsAndDeletions) {
    const CString filler(u'长', 60);
    std::vector<HTREEITEM> many;
    // Three hundred 60-character items go under child. The next loop keeps only those with i % 30
    // == 0 (0, 30, …, 270): 10 survive and 290 are deleted.
    for (int i = 0; i < 300; ++i) many.push_back(tree.InsertItem(filler, 0, 0, child));
    for (int i = 0; i < 300; ++i)
        if (i % 30) tree.DeleteItem(many[static_cast<size_t>(i)]);
    HTREEITEM added = tree.InsertItem(u"新节点", 0, 0, root);
    // Two hundred renames of other, each to a 43-character text ending in a repeated digit from 0
    // to 9, before it is set back to its short name.
    for (int i = 0; i < 200; ++i) tree.SetItemText(other, CString(u"附件 ") + CString(static_cast<char16_t>(u'0' + i % 10), 40));
    tree.SetItemText(other, u"附件");
    EXPECT_EQ(tree.GetItemText(added), u"新节点");
    EXPECT_EQ(tree.GetItemText(root), u"产品");
    EXPECT_EQ(tree.GetItemText(child), u"断路器");
    EXPECT_EQ(tree.GetItemText(other), u"附件");
    for (int i = 0; i < 300; i += 30) EXPECT_EQ(tree.GetItemText(many[static_cast<size_t>(i)]), filler) << i;
    // The count is the 3 fixture items, plus the 10 survivors, plus added: 14 in all.
    EXPECT_EQ(tree.GetCount(), 3u + 10u + 1u);
    // Emptied and filled again, as a page that rebuilds its tree does.
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);
    // root's handle is stale after DeleteAllItems, so reading its text gives an empty string.
    EXPECT_EQ(tree.GetItemText(root), u"") << "a handle of a deleted node is no node";
    HTREEITEM fresh = tree.InsertItem(u"重建", 0, 0);
    EXPECT_EQ(tree.GetRootItem(), fresh);
    EXPECT_EQ(tree.GetItemText(fresh), u"重建");
}

TEST_F(TreeViewTest, KeysWalkAndOpenTheTree) {
    tree.SetFocus();
    tree.SelectItem(root);
    // Right expands the collapsed root, Down moves to child, Left on child moves up to root, Left
    // on the expanded root collapses it, and End selects other, the last visible item.
    user.PressKey(VK_RIGHT);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));
    user.PressKey(VK_DOWN);
    EXPECT_EQ(tree.GetSelectedItem(), child);
    user.PressKey(VK_LEFT);
    EXPECT_EQ(tree.GetSelectedItem(), root);
    user.PressKey(VK_LEFT);
    EXPECT_FALSE(tree.GetItemState(root, TVIS_EXPANDED));
    user.PressKey(VK_END);
    EXPECT_EQ(tree.GetSelectedItem(), other);
}

}  // namespace
}  // namespace qvtest
