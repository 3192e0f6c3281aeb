// CHistoryCombo: a combo box that keeps a bounded history, the most recent entry on top. The
// history is kept in the application profile, in a settings file of its own, in a text list or
// in an archive file; typing completes the text from the entries.
#pragma once

#include "platform/Afx.h"
#include "platform/sys/CArchive.h"

class CHistoryCombo : public CComboBox {
    DECLARE_SERIAL(CHistoryCombo)

public:
    explicit CHistoryCombo(BOOL allowSortedHistory = FALSE);

    // The text trimmed of blanks goes on top; an equal entry further down and the entries past
    // the maximum go. Returns the index of the new entry.
    int AddString(LPCTSTR text);
    void SaveCurrent(BOOL onlyIfNotEmpty = TRUE);
    void SetMaxHistoryItems(int max);
    int GetMaxHistoryItems() const { return m_nMaxHistoryItems; }
    void SetAutoComplete(BOOL on) { m_bAutoComplete = on; }

    // The application profile: entries under prefix + index from 0, the text under the last key.
    CString LoadHistory(LPCTSTR section, LPCTSTR keyPrefix, BOOL saveRestoreLastCurrent = TRUE,
                        LPCTSTR lastKey = nullptr);
    void SaveHistory(BOOL addCurrentItemToHistory = TRUE);
    void ClearHistory(BOOL deleteProfileEntries = TRUE);

    // A settings file of its own: "选项" holds the entries joined with "^", "当前选择" the text.
    void SaveToIni(CString section, CString file);
    CString LoadFromIni(CString section, CString file);

    // A text list, the entries split at any character of the delimiter.
    void SetHistoryText(CString text, CString current = CString(), CString delimiter = u"\r\n");
    CString GetHistoryText(CString& out, BOOL addCurrentItemToHistory = TRUE, CString delimiter = u"\r\n");
    CString LoadHistory(CStringArray* list, BOOL selectFirst = TRUE);

    // An archive: a 16-bit count, the entries, then the text.
    void Serialize(CArchive& ar) override;
    void WriteToArchive(CArchive& ar, BOOL addCurrent = TRUE);
    void ReadFromArchive(CArchive& ar);
    BOOL SaveToFile(CString path);
    BOOL LoadFromFile(CString path);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnEditUpdate();
    afx_msg void OnDropDown();
    DECLARE_MESSAGE_MAP()

private:
    CString LastKey() const;
    CString WindowText() const;
    BOOL HasEditField() const { return (GetStyle() & 0x3) == CBS_DROPDOWN; }
    // Selects the exact entry, or shows the text in the edit field, or selects nothing.
    void ShowCurrent(const CString& current);

    CString m_strSection;
    CString m_strKeyPrefix;
    CString m_strLastKey;
    BOOL m_bSaveRestoreLastCurrent = TRUE;
    BOOL m_bAutoComplete = TRUE;
    BOOL m_bDoCompletion = TRUE;
    int m_nMaxHistoryItems = 10;
    BOOL m_bAllowSortedHistory = FALSE;
};
