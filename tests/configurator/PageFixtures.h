// Pieces the configurator page tests share: the page inside a stand-in for the main window, small
// bitmap files, the rows of a list and the popup list of an open combo box.
#pragma once

#include "EngineTestSupport.h"

#include "platform/Afx.h"
#include "platform/controls/CListCtrl.h"
#include "platform/host/HeadlessHost.h"
#include "res/Resources.h"
#include "tests/support/BmpFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace enginetest {

// A 24-bit bitmap file of one colour.
inline void WriteBmp(const std::filesystem::path& file, int width, int height, COLORREF colour) {
    std::filesystem::create_directories(file.parent_path());
    const std::string bytes = qvtest::BmpBytes(width, height, [colour](int, int) { return colour; });
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The drop-down list of the open combo box, null when none is open.
inline HWND OpenComboList() {
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char16_t name[64] = {};
        ::GetClassName(h, name, 64);
        if (CString(name) == u"ComboLBox" && ::IsWindowVisible(h)) return h;
    }
    return nullptr;
}

// The texts of a list's rows, top to bottom.
inline std::vector<std::string> RowTexts(CListCtrl* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0).ToUtf8());
    return out;
}

// The text of a list's selected row; empty without one.
inline std::string SelectedRowText(CListCtrl* list) {
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? std::string() : list->GetItemText(row, 0).ToUtf8();
}

// A configurator page of type Page on the fixture's products, inside a 900 x 700 stand-in for
// the main window; a test's SetUp starts with StartPageTest and ends with CreateMainStandIn, and
// both windows are gone after each test.
template <class Page>
class PageFixture : public EngineFixture {
protected:
    void StartPageTest() {
        EngineFixture::SetUp();
        InstallResources();
        qv::Headless().Reset();
    }
    void CreateMainStandIn() {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"main", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr));
    }
    void TearDown() override {
        if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
        parent.DestroyWindow();
        qv::PumpMessages();
        qv::Headless().Reset();
        EngineFixture::TearDown();
    }

    CWnd parent;
    Page dlg;
};

}  // namespace enginetest
