// The catalogue search of the search page: the Folder rows found for a search text by product
// name, node name, characteristic name, characteristic value name and the numeric comparison of
// value codes. Each row found becomes one record, a node found again by another word or route is
// not added twice. The user's words go into the statements only as escaped text literals, and
// the Base64-stored characteristic names are compared as the text they decode to.
#pragma once

#include "browser/pages/CFolderRecord.h"
#include "platform/Afx.h"

#include <unordered_set>
#include <vector>

class CADOServer;
class CUIIValueTable;

// The words of a search text: split at every single blank, empty parts left out.
std::vector<CString> SplitSearchWords(const CString& text);
// The SQL condition text of `column contains word`: a LIKE pattern between two wildcards in
// which the word's "%", "_" and "\" stand for themselves and its single quotes are doubled.
CString LikeContains(const CString& column, const CString& word);
// The text a Base64-stored characteristic name stands for (the SQL function Base64Text).
CString DecodeStoredName(const CString& stored);

class CatalogSearch {
public:
    // Records are appended to results (the caller owns them) with the given owner.
    CatalogSearch(CADOServer& db, CArray<CFolderRecord*, CFolderRecord*>& results, CWnd* owner);

    // The whole search of a trimmed text, as the search page runs it.
    void Run(const CString& text);

    void ByOfferItemName(const CString& word);
    void ByFolderName(const CString& word);
    void ByCharacteristicName(const CString& word);
    void ByValueName(const CString& word);
    // op is "=", ">" or "<"; the number is the one text starts with (0 without one).
    void ByValueCode(const CString& text, const CString& op);

    // Every statement run, in order, when a log is given (the benchmark replays them).
    void SetStatementLog(std::vector<CString>* log) { m_log = log; }

private:
    void AddRows(const CString& statement);
    void Values(const CString& statement, CStringArray* out);
    void FolderRowsOfOfferItems(const CStringArray& offerItemIds);
    void OfferItemsOfCharacteristics(const CStringArray& characteristicIds);

    CADOServer& m_db;
    CArray<CFolderRecord*, CFolderRecord*>& m_results;
    CWnd* m_owner;
    std::unordered_set<int> m_ids;
    std::vector<CString>* m_log = nullptr;
};
