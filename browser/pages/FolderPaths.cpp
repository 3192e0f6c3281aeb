/*
 * Turns the text of Folder row fields into record values: Url and Image with their placeholders
 * replaced, integers read from the start of the text, and a whole record from a table's first row.
 */
#include "browser/pages/FolderPaths.h"

#include "browser/pages/CFolderRecord.h"
#include "common/Placeholders.h"
#include "data/CUIIValueTable.h"

CString ExpandFolderUrl(CString url) {
    url = ReplaceFolderPlaceholders(url);
    url.TrimRight(u'\\');
    return url;
}

int FolderInt(const CString& text) {
    // Like _wtoi: optional blanks and sign, then digits; anything else ends the number. Read in
    // place: a search turns a hundred thousand rows into records.
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    long long value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i] - u'0');
        // Once above INT_MAX, the value is pinned at 2^31, which stays above it for each later
        // digit; negated this gives INT_MIN, and otherwise it is clamped to INT_MAX. Example: "
        // -12ab" gives -12, "abc" gives 0, and "99999999999" gives INT_MAX.
        if (value > 0x7FFFFFFFLL) value = 0x80000000LL;  // saturates, never overflows
    }
    if (negative) value = -value;
    if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
    return static_cast<int>(value);
}

BOOL FillFolderRecord(const CUIIValueTable& table, CFolderRecord& record) {
    // Only row 0 is read, by field name; with no rows the record is left unchanged. Owner and Page
    // are never set here.
    if (table.GetRowCount() < 1) return FALSE;
    record.ID = FolderInt(table.GetValue(u"ID", 0));
    record.ParentId = FolderInt(table.GetValue(u"ParentId", 0));
    record.Type = FolderInt(table.GetValue(u"Type", 0));
    record.FolderName = table.GetValue(u"FolderName", 0);
    record.Image = ReplaceFolderPlaceholders(table.GetValue(u"Image", 0));
    record.Link = FolderInt(table.GetValue(u"Link", 0));
    record.Url = ExpandFolderUrl(table.GetValue(u"Url", 0));
    record.IsNew = FolderInt(table.GetValue(u"IsNew", 0));
    return TRUE;
}
