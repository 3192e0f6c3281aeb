#include "common/UiTexts.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/Afx.h"
#include "platform/sys/Profile.h"

namespace {

CString UiTextFile() { return g_strAppDir + u"resouce_" + g_strLanguage + u".ini"; }

// The section of a dialog: its run-time class name; empty when it has no run-time class.
CString SectionOf(CWnd* pDlg) {
    const CRuntimeClass* rtc = pDlg->GetRuntimeClass();
    if (!rtc || !rtc->m_lpszClassName) return CString();
    return CString::FromUtf8(rtc->m_lpszClassName);
}

// Buttons (push, check, radio, group box) and statics take part; other children never do.
bool TakesPart(HWND hChild) {
    char16_t name[128] = {};
    ::GetClassName(hChild, name, 128);
    const CString className(name);
    return className.CompareNoCase(u"Button") == 0 || className.CompareNoCase(u"Static") == 0;
}

CString KeyOf(HWND hChild) {
    CString key;
    key.Format(u"%d", ::GetDlgCtrlID(hChild));
    return key;
}

CString TextOf(HWND hChild) {
    CString text;
    CWnd::FromHandle(hChild)->GetWindowText(text);
    return text;
}

}  // namespace

void ApplyUiTexts(CWnd* pDlg) {
    if (!pDlg || !pDlg->m_hWnd) return;
    const CString section = SectionOf(pDlg);
    if (section.IsEmpty()) return;
    const CString file = UiTextFile();

    const CString title = CIniFile::GetString(section, u"title", u"", file);
    if (!title.IsEmpty()) pDlg->SetWindowText(title);

    for (HWND hChild = ::GetWindow(pDlg->m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!TakesPart(hChild)) continue;
        const CString current = TextOf(hChild);
        const CString text = CIniFile::GetString(section, KeyOf(hChild), current, file);
        if (text != current) ::SetWindowText(hChild, text);
    }
    RecordUiTexts(pDlg);
}

void RecordUiTexts(CWnd* pDlg) {
    if (!pDlg || !pDlg->m_hWnd) return;
    const CString section = SectionOf(pDlg);
    if (section.IsEmpty()) return;
    const CString file = UiTextFile();

    // Only built-in texts are written (ApplyUiTexts has put the file's texts in place), under
    // keys that are missing or empty, so an emptied key gets its text again. Writing the value a
    // key holds already leaves the file alone: a control without text writes nothing twice.
    // Write failures (a read-only program directory) leave the built-in texts; nothing to report.
    if (CIniFile::GetString(section, u"title", u"", file).IsEmpty()) {
        CString caption;
        pDlg->GetWindowText(caption);
        CIniFile::WriteString(section, u"title", caption, file);
    }
    for (HWND hChild = ::GetWindow(pDlg->m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!TakesPart(hChild)) continue;
        const CString key = KeyOf(hChild);
        if (CIniFile::GetString(section, key, u"", file).IsEmpty()) CIniFile::WriteString(section, key, TextOf(hChild), file);
    }
}
