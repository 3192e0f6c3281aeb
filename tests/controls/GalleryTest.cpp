// The gallery dialog of res/ builds every standard control from its template.
#include "ControlTestSupport.h"

#include "tools/gallery/GalleryDialog.h"
#include "tools/support/ToolDialogs.h"

namespace qvtest {
namespace {

class GalleryTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        InstallToolDialogs();
    }
};

TEST_F(GalleryTest, EveryControlOfTheTemplateIsMadeByItsClass) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS_GALLERY, nullptr));
    struct Case {
        int id;
        const char16_t* className;
    } cases[] = {
        {IDC_GALLERY_PUSH, u"Button"},         {IDC_GALLERY_RADIO2, u"Button"},
        {IDC_GALLERY_WRAP, u"Static"},         {IDC_GALLERY_PICTURE, u"Static"},
        {IDC_GALLERY_NOTES, u"Edit"},          {IDC_GALLERY_LIST, u"ListBox"},
        {IDC_GALLERY_FONTS, u"ComboBox"},      {IDC_GALLERY_PROGRESS, u"msctls_progress32"},
    };
    for (const Case& c : cases) {
        CWnd* w = dlg.GetDlgItem(c.id);
        ASSERT_NE(nullptr, w) << c.id;
        EXPECT_EQ(CString(c.className), w->GetClassName()) << c.id;
    }
    // A combo box is as high as its field, whatever height the template gave for its list.
    CRect combo;
    dlg.GetDlgItem(IDC_GALLERY_FONTS)->GetWindowRect(&combo);
    EXPECT_LT(combo.Height(), 30);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_GALLERY_FONTS)->GetStyle() & WS_VSCROLL);
    // The disabled button is disabled; the multi-line field has its scroll bar.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_GALLERY_DISABLED)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_GALLERY_NOTES)->GetStyle() & WS_VSCROLL);
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
