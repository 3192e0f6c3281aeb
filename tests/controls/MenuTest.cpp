// Popup menus from res/: loading, item states, and TrackPopupMenu driven by the scripted user.
#include "ControlTestSupport.h"

#include "res/resource.h"

namespace qvtest {
namespace {

// The scripted user clicks open menus by their rows, computed from the menu window's client area.
class MenuTest : public ControlTest {
protected:
    // The centre of a row of an open menu of string items only.
    static CPoint RowCentre(HWND menuWindow, int row, int rows) {
        CRect rc;
        ::GetClientRect(menuWindow, &rc);
        // Three pixels of frame above and below, the rest split evenly: a 166-pixel-high client
        // with 8 rows gives rows of 20, and row 2 centred at 3 + 40 + 10 = 53.
        int height = (rc.Height() - 6) / rows;
        return CPoint(rc.Width() / 2, 3 + row * height + height / 2);
    }
};

TEST_F(MenuTest, TheProgramsMenuLoadsFromResources) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_POPUP_MENUS));
    // Two popups: the picture menu at 0, the kinds at 1.
    ASSERT_EQ(2u, menu.GetMenuItemCount());
    CMenu* kinds = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, kinds);
    EXPECT_EQ(8u, kinds->GetMenuItemCount());
    CString text;
    kinds->GetMenuString(ID_KIND_NETWORK, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(u"通信/网络模块"), text);
    EXPECT_EQ(UINT(ID_PICTURE_SAVEAS), menu.GetSubMenu(0)->GetMenuItemID(0));
    // EnableMenuItem returns the item's previous state, and it was enabled.
    EXPECT_EQ(UINT(MF_ENABLED), menu.EnableMenuItem(ID_KIND_MOTION, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_EQ(UINT(MF_GRAYED), kinds->GetMenuState(ID_KIND_MOTION, MF_BYCOMMAND) & MF_GRAYED);
    // CheckMenuItem likewise returns the previous check state.
    EXPECT_EQ(UINT(MF_UNCHECKED), kinds->CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED));
    // An unknown command reports -1.
    EXPECT_EQ(UINT(-1), menu.EnableMenuItem(12345, MF_GRAYED));
    HMENU handle = menu.m_hMenu;
    menu.DestroyMenu();
    // Destroying the menu frees the handle.
    EXPECT_FALSE(::IsMenu(handle));
}

TEST_F(MenuTest, AClickOnAnItemPostsItsCommand) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_POPUP_MENUS));
    CMenu* kinds = menu.GetSubMenu(1);
    kinds->EnableMenuItem(ID_KIND_ETHERNET, MF_BYCOMMAND | MF_GRAYED);
    // Runs once the menu's modal loop is idle, since TrackPopupMenu does not return until the menu
    // closes.
    Host().WhenIdle([&] {
        HWND open = qv::TopPopupMenuWindow();
        ASSERT_NE(nullptr, open);
        user.Click(open, RowCentre(open, 2, 8));   // grayed: nothing happens
        EXPECT_EQ(open, qv::TopPopupMenuWindow());
        // TPM_RIGHTBUTTON lets the right button choose the item in row 4.
        user.RightClick(open, RowCentre(open, 4, 8));
    });
    CPoint at = qv::ScriptedUser::ToScreen(parent.m_hWnd, CPoint(50, 50));
    EXPECT_TRUE(kinds->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, &parent));
    // The menu has closed by the time TrackPopupMenu returns.
    EXPECT_EQ(nullptr, qv::TopPopupMenuWindow());
    // The command is posted, so it arrives only when messages are pumped.
    qv::PumpMessages();
    ASSERT_EQ(1u, parent.commands.size());
    EXPECT_EQ(UINT(ID_KIND_DIGITAL_IO), parent.commands[0]);
}

TEST_F(MenuTest, KeysChooseAndClicksOutsideCancel) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 501, u"复制(&C)\tCtrl+C");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 502, u"粘贴(&V)");
    CPoint at = qv::ScriptedUser::ToScreen(parent.m_hWnd, CPoint(50, 50));
    parent.SetActiveWindow();   // the keys go to the active window, and from there to its menu

    Host().WhenIdle([&] {
        // The first Down highlights 501.
        user.PressKey(VK_DOWN);
        user.PressKey(VK_DOWN);   // over the separator
        // Enter chooses 502; TPM_RETURNCMD makes TrackPopupMenu return that ID instead of posting
        // it.
        user.PressKey(VK_RETURN);
    });
    EXPECT_EQ(502, menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &parent));

    Host().WhenIdle([&] { user.PressKey(VK_ESCAPE); });
    // Escape cancels and gives 0.
    EXPECT_EQ(0, menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &parent));

    // The click that closes the menu goes no further.
    HWND button = parent.Add(u"Button", u"按钮", BS_PUSHBUTTON, CRect(250, 200, 330, 224), 503);
    Host().WhenIdle([&] { user.Click(button); });
    // Without TPM_RETURNCMD, a cancelled menu returns FALSE.
    EXPECT_FALSE(menu.TrackPopupMenu(0, at.x, at.y, &parent));
    qv::PumpMessages();
    // The button never saw the click: no command and no notification.
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_EQ("", parent.Notes());
}

TEST_F(MenuTest, CascadesOpenOnHoverAndChooseInside) {
    CMenu menu, sub;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 611, u"横向");
    sub.AppendMenu(MF_STRING, 612, u"纵向");
    menu.AppendMenu(MF_STRING, 601, u"打开");
    // Detach hands the submenu handle to menu, so sub's destructor leaves it alone and it goes
    // with the outer menu.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), u"方向");
    CPoint at = qv::ScriptedUser::ToScreen(parent.m_hWnd, CPoint(50, 50));
    Host().WhenIdle([&] {
        HWND top = qv::TopPopupMenuWindow();
        // Hovering over row 1, 方向, opens its cascade, which becomes the top menu window.
        user.MoveTo(top, RowCentre(top, 1, 2));
        HWND cascade = qv::TopPopupMenuWindow();
        ASSERT_NE(top, cascade);
        user.Click(cascade, RowCentre(cascade, 1, 2));
    });
    // 612 is the cascade's second item, 纵向.
    EXPECT_EQ(612, menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &parent));
}

}  // namespace
}  // namespace qvtest
