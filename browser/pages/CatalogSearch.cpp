#include "browser/pages/CatalogSearch.h"

#include "browser/pages/FolderPaths.h"
#include "browser/pages/ContentPages.h"
#include "common/Base64.h"
#include "common/StringHelpers.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"

#include <string>
#include <unordered_set>

namespace {

constexpr const char16_t* kFolderColumns = u"SELECT ID,ParentId,Type,Image,Link,FolderName,IsNew,Url FROM Folder WHERE ";

// Duplicates removed, compared exactly, the first of each kept.
void RemoveDuplicates(CStringArray* values) {
    std::unordered_set<std::u16string> seen;
    CStringArray kept;
    for (int i = 0; i < values->GetSize(); ++i)
        if (seen.insert(values->GetAt(i).str()).second) kept.Add(values->GetAt(i));
    values->RemoveAll();
    values->Append(kept);
}

CString Quoted(CString text) {
    text.Replace(u"'", u"''");
    return u"'" + text + u"'";
}

// The texts as a JSON array of strings, for json_each: the statement walks the list in its order.
CString JsonTexts(const CStringArray& texts) {
    std::u16string json = u"[";
    for (int i = 0; i < texts.GetSize(); ++i) {
        if (i > 0) json += u',';
        json += u'"';
        for (char16_t c : texts[i].str()) {
            if (c == u'"' || c == u'\\') {
                json += u'\\';
                json += c;
            } else if (c < 0x20) {
                static const char16_t* hex = u"0123456789abcdef";
                json += u"\\u00";
                json += hex[c >> 4];
                json += hex[c & 15];
            } else {
                json += c;
            }
        }
        json += u'"';
    }
    json += u']';
    return Quoted(CString(json));
}

}  // namespace

std::vector<CString> SplitSearchWords(const CString& text) {
    CStringArray parts;
    SplitString(&parts, text, u" ");
    std::vector<CString> words;
    for (int i = 0; i < parts.GetSize(); ++i)
        if (!parts[i].IsEmpty()) words.push_back(parts[i]);
    return words;
}

CString LikeContains(const CString& column, const CString& word) {
    CString escaped = word;
    escaped.Replace(u"\\", u"\\\\");
    escaped.Replace(u"%", u"\\%");
    escaped.Replace(u"_", u"\\_");
    return column + u" LIKE " + Quoted(u"%" + escaped + u"%") + u" ESCAPE '\\'";
}

CString DecodeStoredName(const CString& stored) { return Base64Decode(stored.GetString()); }

CatalogSearch::CatalogSearch(CADOServer& db, CArray<CFolderRecord*, CFolderRecord*>& results, CWnd* owner)
    : m_db(db), m_results(results), m_owner(owner) {
    for (int i = 0; i < m_results.GetSize(); ++i) m_ids.insert(m_results[i]->ID);
}

void CatalogSearch::Run(const CString& text) {
    if (text.IsEmpty()) return;
    auto stripped = [&](char16_t c) {
        CString t = text;
        t.Trim(c);
        return t;
    };
    if (text.Find(u'=') >= 0) ByValueCode(stripped(u'='), u"=");
    if (text.Find(u'>') >= 0) ByValueCode(stripped(u'>'), u">");
    if (text.Find(u'<') >= 0) {
        ByValueCode(stripped(u'<'), u"<");
        return;
    }
    for (const CString& word : SplitSearchWords(text)) {
        ByOfferItemName(word);
        ByFolderName(word);
        ByCharacteristicName(word);
        ByValueName(word);
    }
}

void CatalogSearch::AddRows(const CString& statement) {
    if (m_log) m_log->push_back(statement);
    CUIIValueTable table;
    // A failed statement gives no rows; the search goes on.
    m_db.Query(statement, table);
    const FolderColumns columns(table);
    m_ids.reserve(m_ids.size() + static_cast<size_t>(table.GetRowCount()));
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const int id = FolderInt(table.GetValueAt(row, columns.id));
        if (!m_ids.insert(id).second) continue;
        m_results.Add(NewFolderRecord(table, row, m_owner, columns));
    }
}

void CatalogSearch::Values(const CString& statement, CStringArray* out) {
    if (m_log) m_log->push_back(statement);
    m_db.QueryValues(statement, out);
}

// A list of ids is read with one statement whatever its length: the ids come from json_each in
// their order and, with CROSS JOIN keeping that loop outside, each id's rows come as the statement
// of that id alone would return them, so the results are those of one statement per id.
void CatalogSearch::FolderRowsOfOfferItems(const CStringArray& offerItemIds) {
    if (offerItemIds.IsEmpty()) return;
    AddRows(u"SELECT f.ID,f.ParentId,f.Type,f.Image,f.Link,f.FolderName,f.IsNew,f.Url FROM json_each(" + JsonTexts(offerItemIds) +
            u") AS ids CROSS JOIN Folder AS f ON f.Link = ids.value");
}

void CatalogSearch::OfferItemsOfCharacteristics(const CStringArray& characteristicIds) {
    // The offer items in the order their characteristics were found: the Folder rows come in the
    // same order as when each characteristic's rows were read at once.
    CStringArray offerItems;
    if (!characteristicIds.IsEmpty()) {
        CString ids = u"[";
        for (int i = 0; i < characteristicIds.GetSize(); ++i) {
            CString id;
            id.Format(i > 0 ? u",%d" : u"%d", FolderInt(characteristicIds[i]));
            ids += id;
        }
        Values(u"select c.offerItemId from json_each('" + ids + u"]') AS ids CROSS JOIN characteristic AS c ON c.characteristicId = ids.value",
               &offerItems);
    }
    RemoveDuplicates(&offerItems);
    FolderRowsOfOfferItems(offerItems);
}

void CatalogSearch::ByOfferItemName(const CString& word) {
    AddRows(kFolderColumns + (u"Link IN (SELECT OfferItemID FROM OfferItem WHERE " + LikeContains(u"name", word) + u")"));
}

void CatalogSearch::ByFolderName(const CString& word) { AddRows(kFolderColumns + LikeContains(u"FolderName", word)); }

void CatalogSearch::ByCharacteristicName(const CString& word) {
    // The names are stored as Base64 text: the statement compares what they decode to. The
    // function is registered once per connection; asking again finds it in place.
    try {
        if (_ConnectionPtr connection = m_db.GetConnection()) connection->CreateTextFunction("Base64Text", &DecodeStoredName);
    } catch (const _com_error&) {
        return;  // no open database: nothing to find
    }
    CStringArray offerItems;
    Values(u"select offerItemId from characteristic where " + LikeContains(u"Base64Text(characteristicName)", word), &offerItems);
    RemoveDuplicates(&offerItems);
    FolderRowsOfOfferItems(offerItems);
}

void CatalogSearch::ByValueName(const CString& word) {
    CStringArray characteristics;
    Values(u"select characteristicId from CharacteristicValue where " + LikeContains(u"characteristicValueName", word), &characteristics);
    RemoveDuplicates(&characteristics);
    OfferItemsOfCharacteristics(characteristics);
}

void CatalogSearch::ByValueCode(const CString& text, const CString& op) {
    CString sql;
    sql.Format(u"select characteristicId from CharacteristicValue where FindValueCode %s %d", op.GetString(), FolderInt(text));
    CStringArray characteristics;
    Values(sql, &characteristics);
    RemoveDuplicates(&characteristics);
    OfferItemsOfCharacteristics(characteristics);
}
