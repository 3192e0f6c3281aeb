#include "common/UiTexts.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/Afx.h"
#include "platform/sys/Profile.h"

#include <vector>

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

    // A key that is there stays as it is, also with an empty value (a translator's choice, or a
    // control without text): only missing keys are written.
    std::vector<char16_t> list(1 << 16);
    const DWORD length = ::GetPrivateProfileString(section, nullptr, u"", list.data(), static_cast<DWORD>(list.size()), file);
    std::vector<CString> keys;
    for (DWORD i = 0; i < length;) {
        const CString key(list.data() + i);
        i += static_cast<DWORD>(key.GetLength()) + 1;
        if (!key.IsEmpty()) keys.push_back(key);
    }
    auto has = [&keys](const CString& key) {
        for (const CString& k : keys)
            if (k.CompareNoCase(key) == 0) return true;
        return false;
    };
    // Write failures (a read-only program directory) leave the built-in texts; nothing to report.
    if (!has(u"title")) {
        CString caption;
        pDlg->GetWindowText(caption);
        CIniFile::WriteString(section, u"title", caption, file);
    }
    for (HWND hChild = ::GetWindow(pDlg->m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!TakesPart(hChild)) continue;
        const CString key = KeyOf(hChild);
        if (!has(key)) CIniFile::WriteString(section, key, TextOf(hChild), file);
    }
}
