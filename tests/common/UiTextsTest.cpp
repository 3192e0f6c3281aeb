// The user-interface text files on a real ini file in a temporary program directory: texts
// applied from the file, built-in texts written back for missing or empty keys only.
#include "tests/platform/win/WinTestSupport.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/UiTexts.h"
#include "platform/sys/FileStore.h"
#include "tests/support/TestSupport.h"
#include "tools/sample/SampleDialogs.h"
#include "tools/support/ToolDialogs.h"

namespace qvtest {
namespace {

// A bare dialog whose class name is the INI section that ApplyUiTexts reads and writes, as the
// section-name check below confirms.
class CDlgUiTextSample : public CDialog {
    DECLARE_DYNAMIC(CDlgUiTextSample)

public:
    CDlgUiTextSample() : CDialog(IDD_SAMPLE) {}
};
IMPLEMENT_DYNAMIC(CDlgUiTextSample, CDialog)

CString TextOf(HWND hWnd) {
    CString text;
    CWnd::FromHandle(hWnd)->GetWindowText(text);
    return text;
}

// Counts the texts set on a control, to tell "set to the same text" from "left alone".
class CTextCounter : public CWnd {
public:
    // Number of WM_SETTEXT messages seen since the control was subclassed.
    int sets = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETTEXT) ++sets;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class UiTextsTest : public WinTest {
protected:
    // Points the program directory at the temporary folder and fixes the language, so the text
    // file lands in this test's own folder. TearDown puts both globals back for later tests.
    void SetUp() override {
        WinTest::SetUp();
        InstallToolDialogs();
        m_savedDir = g_strAppDir;
        m_savedLanguage = g_strLanguage;
        g_strAppDir = CString::FromUtf8(dir.path().string() + "/");
        g_strLanguage = u"Chinese";
    }
    void TearDown() override {
        g_strAppDir = m_savedDir;
        g_strLanguage = m_savedLanguage;
        WinTest::TearDown();
    }
    // The file name is built from the program directory and the language, as the empty-language
    // test shows with "resouce_.ini".
    CString File() const { return g_strAppDir + u"resouce_Chinese.ini"; }
    CString Read(const char16_t* key) const { return CIniFile::GetString(u"CDlgUiTextSample", key, u"<none>", File()); }
    CString Text(CWnd& dlg, int id) const {
        CString text;
        dlg.GetDlgItemText(id, text);
        return text;
    }

    TempDir dir;

private:
    CString m_savedDir;
    CString m_savedLanguage;
};

TEST_F(UiTextsTest, AMissingFileIsCreatedWithTheBuiltInTexts) {
    CDlgUiTextSample dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    // A child of another class, and a static inside it, take no part.
    HWND other = CreateRecorder(u"other", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), dlg.m_hWnd, 3001);
    ::CreateWindowEx(0, u"Static", u"nested", WS_CHILD, 0, 0, 10, 10, other,
                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(3002)), nullptr, nullptr);

    // With no file, each control's built-in text is recorded under its numeric ID and the caption
    // under "title".
    ApplyUiTexts(&dlg);

    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(CString(u"示例对话框"), caption);
    EXPECT_EQ(CString(u"示例对话框"), Read(u"title"));
    EXPECT_EQ(CString(u"产品目录与选型配置"), Read(u"1001"));
    EXPECT_EQ(CString(u"对齐方式"), Read(u"1007"));
    EXPECT_EQ(CString(u"显示标注"), Read(u"1004"));
    EXPECT_EQ(CString(u"确定"), Read(u"1"));
    EXPECT_EQ(CString(u"取消"), Read(u"2"));
    // The other class's child and its nested static are not written.
    EXPECT_EQ(CString(u"<none>"), Read(u"3001"));
    EXPECT_EQ(CString(u"<none>"), Read(u"3002"));
    CStringArray names;
    ASSERT_TRUE(CIniFile::GetSectionNames(names, File()));
    // Only the dialog's own section is created.
    ASSERT_EQ(1, names.GetSize());
    EXPECT_EQ(CString(u"CDlgUiTextSample"), names[0]);
}

TEST_F(UiTextsTest, TextsOfTheFileAreAppliedAndOnlyMissingOrEmptyKeysAreWritten) {
    WriteFile(dir / "resouce_Chinese.ini",
              "[CDlgUiTextSample]\n"
              "title=Sample dialog\n"
              "1004=Show notes\n"
              "1005=\n"
              "1001=产品目录与选型配置\n"
              "1=OK\n");
    CDlgUiTextSample dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    CTextCounter title;
    // Subclassing the title control counts every text set on it during ApplyUiTexts.
    ASSERT_TRUE(title.SubclassDlgItem(IDC_SAMPLE_TITLE, &dlg));

    ApplyUiTexts(&dlg);

    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(CString(u"Sample dialog"), caption);
    EXPECT_EQ(CString(u"Show notes"), Text(dlg, IDC_SAMPLE_SHOW_NOTES));
    EXPECT_EQ(CString(u"OK"), Text(dlg, IDOK));
    EXPECT_EQ(0, title.sets) << "a value equal to the present text changes nothing";
    // An empty value keeps the built-in text, which is written under the key in its place.
    EXPECT_EQ(CString(u"左对齐"), Text(dlg, IDC_SAMPLE_ALIGN_LEFT));
    EXPECT_EQ(CString(u"左对齐"), Read(u"1005"));
    // Translated keys are not overwritten; missing ones are added.
    EXPECT_EQ(CString(u"Show notes"), Read(u"1004"));
    EXPECT_EQ(CString(u"Sample dialog"), Read(u"title"));
    // Keys missing from the file are added with their built-in texts.
    EXPECT_EQ(CString(u"右对齐"), Read(u"1006"));
    EXPECT_EQ(CString(u"取消"), Read(u"2"));
    title.UnsubclassWindow();
}

// A dialog opened again, with a control whose text is empty, writes the file no more: the key
// written the first time ("1005=") is there.
TEST_F(UiTextsTest, ASecondOpeningWritesNothing) {
    CDlgUiTextSample first;
    ASSERT_TRUE(first.Create(IDD_SAMPLE));
    // Emptying the control leaves its key with an empty value after the first pass.
    first.SetDlgItemText(IDC_SAMPLE_ALIGN_LEFT, u"");
    ApplyUiTexts(&first);
    const std::string written = ReadFile(dir / "resouce_Chinese.ini");
    EXPECT_TRUE(written.find("=\n") != std::string::npos || written.find("=\r\n") != std::string::npos) << written;
    // SettingsFileWrites counts writes to settings files, and the second dialog must not raise it.
    const unsigned long writes = qv::SettingsFileWrites();
    CDlgUiTextSample second;
    ASSERT_TRUE(second.Create(IDD_SAMPLE));
    second.SetDlgItemText(IDC_SAMPLE_ALIGN_LEFT, u"");
    ApplyUiTexts(&second);
    // Recording after applying also finds nothing to write.
    RecordUiTexts(&second);
    EXPECT_EQ(qv::SettingsFileWrites(), writes);
}

TEST_F(UiTextsTest, StaticsSharingTheCommonIdShareOneKey) {
    CDlgUiTextSample dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    // Both statics carry IDC_STATIC, so their shared ID forms a single key.
    HWND first = ::CreateWindowEx(0, u"Static", u"甲", WS_CHILD | WS_VISIBLE, 0, 0, 30, 10, dlg.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_STATIC)), nullptr, nullptr);
    HWND second = ::CreateWindowEx(0, u"Static", u"乙", WS_CHILD | WS_VISIBLE, 0, 20, 30, 10, dlg.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_STATIC)), nullptr, nullptr);
    CString key;
    // The key is the decimal control ID, as for the other controls.
    key.Format(u"%d", ::GetDlgCtrlID(first));
    CIniFile::WriteString(u"CDlgUiTextSample", key, u"共用", File());

    ApplyUiTexts(&dlg);

    EXPECT_EQ(CString(u"共用"), TextOf(first));
    EXPECT_EQ(CString(u"共用"), TextOf(second));
}

TEST_F(UiTextsTest, ANullDialogAndAnEmptyLanguageAreHandled) {
    // Null dialogs are ignored and create no file.
    ApplyUiTexts(nullptr);
    RecordUiTexts(nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "resouce_Chinese.ini"));

    // With no language the file name becomes "resouce_.ini", and it is still written.
    g_strLanguage.Empty();
    CDlgUiTextSample dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    ApplyUiTexts(&dlg);
    EXPECT_TRUE(std::filesystem::exists(dir / "resouce_.ini"));
}

}  // namespace
}  // namespace qvtest
