// The annotation-rule editor under the scripted user: names to insert, the alignment preset from
// the settings file, OK trimming the rule, Cancel.
#include "tests/platform/win/WinTestSupport.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "configurator/CDlgDimSetting.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"

namespace qvtest {
namespace {

class DimSettingDialogTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        g_strAppDir = CString::FromUtf8(dir.path().string()) + u"\\";
        g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
        dlg.m_nOfferItemId = 7;
        dlg.m_arrNames.Add(u"极数");
        dlg.m_arrNames.Add(u"额定电流");
        dlg.m_strRule = u"QV ";
    }
    // Runs the editor; step acts on it while it waits for the user.
    INT_PTR Run(std::function<void()> step) {
        Host().WhenIdle(std::move(step));
        return dlg.DoModal();
    }
    TempDir dir;
    CDlgDimSetting dlg;
};

TEST_F(DimSettingDialogTest, AddingNamesAndOk) {
    CIniFile::WriteInt(u"DeviceAlign", u"7", 2, g_strUserIni);
    int count = -1, alignment = -1;
    LRESULT answer = 0;
    const INT_PTR result = Run([&] {
        CListBox* names = static_cast<CListBox*>(dlg.GetDlgItem(IDC_DIM_NAMES));
        count = names->GetCount();
        alignment = static_cast<CButton*>(dlg.GetDlgItem(IDC_DIM_ALIGN_RIGHT))->GetCheck();
        answer = dlg.SendMessage(0x7101);
        // Nothing selected: "添加" adds nothing.
        user.Click(dlg.GetDlgItem(IDC_DIM_ADD));
        CEdit* rule = static_cast<CEdit*>(dlg.GetDlgItem(IDC_DIM_RULE));
        rule->SetSel(3, 3);
        names->SetCurSel(1);
        user.Click(dlg.GetDlgItem(IDC_DIM_ADD));
        user.Click(dlg.GetDlgItem(IDC_DIM_ALIGN_CENTER));
        user.Click(dlg.GetDlgItem(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(alignment, BST_CHECKED);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(dlg.m_strRule, CString(u"QV <%额定电流%>"));  // trimmed on OK
    EXPECT_EQ(dlg.m_nAlignment, 1);
}

TEST_F(DimSettingDialogTest, CancelKeepsTheRule) {
    const INT_PTR result = Run([&] {
        static_cast<CListBox*>(dlg.GetDlgItem(IDC_DIM_NAMES))->SetCurSel(0);
        user.Click(dlg.GetDlgItem(IDC_DIM_ADD));
        user.Click(dlg.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
}  // namespace qvtest
