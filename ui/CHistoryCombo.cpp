/*
 * Keeps a most-recent-first history in a combo box and moves it to and from the application
 * profile, a settings file, delimited text and archives. Entries added one at a time go through
 * AddString, which puts them on top, drops an equal entry lower down and trims the list to the
 * maximum. The bulk loads from the profile, text lists and archives go through the plain combo
 * insertion instead, which appends in stored order in an unsorted box. SaveHistory and
 * ClearHistory use the section and prefix remembered by LoadHistory, so LoadHistory must run
 * first. Typed text is completed from the entries as the edit field changes.
 */
#include "ui/CHistoryCombo.h"

#include "common/CIniFile.h"
#include "common/StringHelpers.h"
#include "platform/sys/CFile.h"
#include "ui/ComboDropWidth.h"

IMPLEMENT_SERIAL(CHistoryCombo, CComboBox, 0)

BEGIN_MESSAGE_MAP(CHistoryCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

namespace {

// The profile functions keep at most this many numbered keys apart from the history.
constexpr int kMaxProfileKeys = 1000;

}  // namespace

CHistoryCombo::CHistoryCombo(BOOL allowSortedHistory) : m_bAllowSortedHistory(allowSortedHistory) {}

// This only runs for Create; a control subclassed from a dialog template keeps the template's sort
// style.
BOOL CHistoryCombo::PreCreateWindow(CREATESTRUCT& cs) {
    // A sorted list would lose the order of use.
    if (!m_bAllowSortedHistory) cs.style &= ~CBS_SORT;
    return CComboBox::PreCreateWindow(cs);
}

void CHistoryCombo::PreSubclassWindow() { CComboBox::PreSubclassWindow(); }

CString CHistoryCombo::WindowText() const {
    CString text;
    GetWindowText(text);
    return text;
}

// Example: prefix "File" with no last key gives "File", beside the entries File0, File1 and so on.
// No prefix and no last key give "Last".
CString CHistoryCombo::LastKey() const {
    if (!m_strLastKey.IsEmpty()) return m_strLastKey;
    return m_strKeyPrefix.IsEmpty() ? CString(u"Last") : m_strKeyPrefix;
}

void CHistoryCombo::ShowCurrent(const CString& current) {
    int found = FindStringExact(-1, current);
    if (found >= 0) SetCurSel(found);
    else if (HasEditField()) SetWindowText(current);
    else SetCurSel(-1);
}

// Only the first equal entry below the top is removed, compared case-sensitively, so entries that
// differ only in case stay. With a maximum of 10 and 10 entries, a new text makes 11 and the
// bottom one goes.
int CHistoryCombo::AddString(LPCTSTR textIn) {
    CString text(textIn ? textIn : u"");
    text.Trim(u' ');
    int at = InsertString(0, text);
    for (int i = 1; i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        if (entry == text) {
            DeleteString(static_cast<UINT>(i));
            break;
        }
    }
    while (GetCount() > m_nMaxHistoryItems && GetCount() > 0) DeleteString(static_cast<UINT>(GetCount() - 1));
    // The new top entry becomes the selection, so the edit field shows the trimmed text.
    SetCurSel(0);
    return at;
}

void CHistoryCombo::SaveCurrent(BOOL onlyIfNotEmpty) {
    CString text = WindowText();
    if (onlyIfNotEmpty && text.IsEmpty()) return;
    AddString(text);
}

void CHistoryCombo::SetMaxHistoryItems(int max) {
    m_nMaxHistoryItems = max;
    while (GetCount() > std::max(0, max)) DeleteString(static_cast<UINT>(GetCount() - 1));
}

// ---- the application profile ----

CString CHistoryCombo::LoadHistory(LPCTSTR section, LPCTSTR keyPrefix, BOOL saveRestoreLastCurrent, LPCTSTR lastKey) {
    // Without a section nothing changes: not the list, and not the remembered section and prefix.
    if (!section || !*section) return CString();
    CWinApp* app = AfxGetApp();
    if (!app) return CString();
    ResetContent();
    m_strSection = section;
    m_strKeyPrefix = keyPrefix ? keyPrefix : u"";
    m_strLastKey = lastKey ? lastKey : u"";
    m_bSaveRestoreLastCurrent = saveRestoreLastCurrent;
    // Stops at the maximum or at the first missing or empty key, so keys past a gap are never
    // read. Plain insertion appends in an unsorted box, so key 0 stays on top.
    for (int n = 0; n < m_nMaxHistoryItems; ++n) {
        CString key;
        key.Format(u"%s%d", m_strKeyPrefix.GetString(), n);
        CString entry = app->GetProfileString(m_strSection, key, u"");
        if (entry.IsEmpty()) break;
        CComboBox::AddString(entry);
    }
    CString last;
    // The last text is selected when it is an entry, or else put in an editable field; a drop-list
    // then has no selection. The text is returned either way, and is empty when it is not kept.
    if (m_bSaveRestoreLastCurrent) {
        last = app->GetProfileString(m_strSection, LastKey(), u"");
        int found = FindStringExact(-1, last);
        if (found >= 0) SetCurSel(found);
        else if (HasEditField()) SetWindowText(last);
    }
    return last;
}

void CHistoryCombo::SaveHistory(BOOL addCurrentItemToHistory) {
    CWinApp* app = AfxGetApp();
    if (m_strSection.IsEmpty() || !app) return;
    if (addCurrentItemToHistory) SaveCurrent(TRUE);
    int n = std::min(GetCount(), m_nMaxHistoryItems + 1);
    for (int i = 0; i < n; ++i) {
        CString key, entry;
        key.Format(u"%s%d", m_strKeyPrefix.GetString(), i);
        GetLBText(i, entry);
        app->WriteProfileString(m_strSection, key, entry);
    }
    // Entries of a longer history written earlier go, up to the first gap.
    for (int i = n; i < kMaxProfileKeys; ++i) {
        CString key;
        key.Format(u"%s%d", m_strKeyPrefix.GetString(), i);
        if (app->GetProfileString(m_strSection, key, u"").IsEmpty()) break;
        // Writing a null value removes the key from the profile.
        app->WriteProfileString(m_strSection, key, nullptr);
    }
    // The text shown is written even when it is empty.
    if (m_bSaveRestoreLastCurrent) app->WriteProfileString(m_strSection, LastKey(), WindowText());
}

void CHistoryCombo::ClearHistory(BOOL deleteProfileEntries) {
    ResetContent();
    CWinApp* app = AfxGetApp();
    // The list is emptied even when the profile is left alone.
    if (m_strSection.IsEmpty() || !deleteProfileEntries || !app) return;
    for (int i = 0; i < kMaxProfileKeys; ++i) {
        CString key;
        key.Format(u"%s%d", m_strKeyPrefix.GetString(), i);
        if (app->GetProfileString(m_strSection, key, u"").IsEmpty()) break;
        app->WriteProfileString(m_strSection, key, nullptr);
    }
    app->WriteProfileString(m_strSection, LastKey(), nullptr);
}

// ---- a settings file of its own ----

void CHistoryCombo::SaveToIni(CString section, CString file) {
    CString text = WindowText();
    // The text is added only when it is not yet an entry, so an existing entry keeps its place
    // rather than moving on top.
    if (FindStringExact(-1, text) < 0) AddString(text);
    CIniFile::WriteString(section, u"当前选择", text, file);
    CString joined;
    for (int i = 0; i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        if (i) joined += u"^";
        joined += entry;
    }
    CIniFile::WriteString(section, u"选项", joined, file);
}

// The list is not emptied first, so saved entries join what is there. Each goes through AddString:
// with a maximum of 10 and 12 saved parts, parts 0 to 9 stay and the last two are pushed off the
// bottom.
CString CHistoryCombo::LoadFromIni(CString section, CString file) {
    CStringArray parts;
    SplitString(&parts, CIniFile::GetString(section, u"选项", CString(), file), u"^");
    // Each part goes on top, so the last saved goes first: the saved order comes back.
    for (INT_PTR i = parts.GetSize() - 1; i >= 0; --i)
        if (!parts[i].IsEmpty()) AddString(parts[i]);
    CString current = CIniFile::GetString(section, u"当前选择", CString(), file);
    int found = FindStringExact(-1, current);
    // The saved text is selected only when it is an entry; otherwise the box is left as it is, but
    // the text is still returned.
    if (found >= 0) SetCurSel(found);
    return current;
}

// ---- text lists ----

void CHistoryCombo::SetHistoryText(CString text, CString current, CString delimiter) {
    // Empty text leaves the list untouched.
    if (text.IsEmpty()) return;
    ResetContent();
    int start = 0;
    while (start <= text.GetLength()) {
        int end = start;
        while (end < text.GetLength() && delimiter.Find(text[end]) < 0) ++end;
        // Empty pieces between adjacent delimiters are skipped. Pieces are not trimmed,
        // deduplicated or held to the maximum.
        if (end > start) CComboBox::AddString(text.Mid(start, end - start));
        start = end + 1;
    }
    if (!current.IsEmpty()) ShowCurrent(current);
}

CString CHistoryCombo::GetHistoryText(CString& out, BOOL addCurrentItemToHistory, CString delimiter) {
    // The text is read before SaveCurrent puts its trimmed version on top, and it is returned as
    // typed.
    CString text = WindowText();
    if (addCurrentItemToHistory) SaveCurrent(TRUE);
    out.Empty();
    for (int i = 0; i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        if (i) out += delimiter;
        out += entry;
    }
    return text;
}

// Empty strings in the list are skipped, and the maximum is not applied.
CString CHistoryCombo::LoadHistory(CStringArray* list, BOOL selectFirst) {
    if (!list) return CString();
    ResetContent();
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
        if (!list->GetAt(i).IsEmpty()) CComboBox::AddString(list->GetAt(i));
    if (selectFirst && GetCount() > 0) SetCurSel(0);
    // Returns the text the box shows after the selection.
    return WindowText();
}

// ---- archives ----

void CHistoryCombo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) WriteToArchive(ar, TRUE);
    else ReadFromArchive(ar);
}

void CHistoryCombo::WriteToArchive(CArchive& ar, BOOL addCurrent) {
    if (addCurrent) SaveCurrent(TRUE);
    // The count is written as a WORD, so at most 65535 entries are stored and any past that are
    // left out.
    const int n = std::min(GetCount(), 0xFFFF);
    ar << static_cast<WORD>(n);
    for (int i = 0; i < n; ++i) {
        CString entry;
        GetLBText(i, entry);
        ar << entry;
    }
    ar << WindowText();
}

// All entries and the text are read before the list is touched, so an exception while reading
// leaves the list as it was.
void CHistoryCombo::ReadFromArchive(CArchive& ar) {
    WORD n = 0;
    ar >> n;
    CStringArray entries;
    for (WORD i = 0; i < n; ++i) {
        CString entry;
        ar >> entry;
        entries.Add(entry);
    }
    CString text;
    ar >> text;
    ResetContent();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) CComboBox::AddString(entries[i]);
    int found = FindStringExact(-1, text);
    if (found >= 0) SetCurSel(found);
    else if (HasEditField()) SetWindowText(text);
}

BOOL CHistoryCombo::SaveToFile(CString path) {
    CFile file;
    // modeCreate truncates an existing file.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        Serialize(ar);
        // Close writes out the buffered data before the file closes.
        ar.Close();
    } catch (const CFileException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CHistoryCombo::LoadFromFile(CString path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return FALSE;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
    } catch (const CArchiveException&) {
        // A damaged file: what was read so far is dropped, the list stays as it was.
        return FALSE;
    } catch (const CFileException&) {
        return FALSE;
    }
    return TRUE;
}

// ---- completion ----

BOOL CHistoryCombo::PreTranslateMessage(MSG* msg) {
    // Every key press decides anew whether the next edit update completes.
    if (m_bAutoComplete && msg->message == WM_KEYDOWN) {
        // Deleting must not bring the deleted part straight back.
        m_bDoCompletion = msg->wParam != VK_DELETE && msg->wParam != VK_BACK;
    }
    return CComboBox::PreTranslateMessage(msg);
}

void CHistoryCombo::OnEditUpdate() {
    if (!m_bAutoComplete || !m_bDoCompletion) return;
    CString text = WindowText();
    const int length = text.GetLength();
    DWORD sel = GetEditSel();
    // The low word holds the selection start and the high word its end. CB_ERR there means the box
    // has no edit field.
    int start = static_cast<short>(LOWORD(sel));
    int end = static_cast<short>(HIWORD(sel));
    bool noSelection = sel == static_cast<DWORD>(CB_ERR);
    // SelectString picks the first entry that starts with the text and shows it whole. When none
    // matches, the typed text is put back with its selection.
    if (SelectString(-1, text) == CB_ERR) {
        SetWindowText(text);
        if (!noSelection) SetEditSel(start, end);
    }
    // Example: "ab" is typed with the caret at the end and "abcde" is found, so 2 to 5 is selected
    // and "cde" is highlighted for the next key to replace. With the caret inside the text, the
    // user's own selection comes back.
    if (noSelection || end >= length) SetEditSel(length, GetWindowTextLength());
    else SetEditSel(start, end);
}

void CHistoryCombo::OnDropDown() { FitDroppedWidth(this); }
