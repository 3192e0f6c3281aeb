// The annotation text: the dimension rule that applies, expanded from the current choices; the
// copy to the clipboard; the user's own rules through the rule editor.
#include "configurator/engine/CConfiguratorEngine.h"

#include "common/Base64.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/StringHelpers.h"
#include "configurator/engine/CUserRuleStore.h"
#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"
#include "platform/win/CWinApp.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <vector>

using namespace configurator;

namespace {

const char16_t kConnectFail[] = u"Database connect fail! UserDb.mdb ";
const char16_t kWriteFail[] = u"Database write fail! UserDb.mdb ";
// The multiplication sign that joins dimensions in a rule. A placeholder with no value right after
// it is removed together with the sign, so "L×<%W%>" becomes "L".
constexpr char16_t kTimesSign = u'\u00D7';

// The user's own rule database in the program folder; it is opened afresh for each read or write.
CString UserDbPath() { return g_strAppDir + u"UserDb.mdb"; }

// Key of an offer item in the DeviceDim and DeviceAlign sections of the settings file: its id in
// decimal, so 42 gives "42".
CString DeviceKey(int offerItemId) {
    CString key;
    key.Format(u"%d", offerItemId);
    return key;
}

// Text whose characters remember whether they came from the rule (and so may still form a
// placeholder) or from an inserted value code (and never do).
struct MarkedText {
    // The text and its marks stay the same length: inserted[i] is true exactly when text[i] came
    // from a replacement.
    std::u16string text;
    std::vector<bool> inserted;

    // Positions of unmarked occurrences of pattern, left to right, not overlapping.
    std::vector<size_t> Occurrences(const std::u16string& pattern) const {
        std::vector<size_t> found;
        if (pattern.empty()) return found;
        // After an occurrence that touches inserted characters, the search moves on by one, so an
        // unmarked occurrence overlapping it is still found. In "xxx" with only position 0 marked,
        // "xx" is rejected at 0 and found at 1.
        for (size_t at = text.find(pattern); at != std::u16string::npos; at = text.find(pattern, at)) {
            bool rule = true;
            for (size_t i = at; i < at + pattern.size() && rule; ++i) rule = !inserted[i];
            if (rule) {
                found.push_back(at);
                // Skipping the whole pattern keeps the occurrences from overlapping, so Replace
                // can cut them out in order.
                at += pattern.size();
            } else {
                ++at;
            }
        }
        return found;
    }

    // Replaces the unmarked occurrences of pattern by a marked replacement; the count replaced.
    size_t Replace(const std::u16string& pattern, const std::u16string& replacement) {
        const std::vector<size_t> found = Occurrences(pattern);
        if (found.empty()) return 0;
        std::u16string out;
        std::vector<bool> marks;
        size_t from = 0;
        for (size_t at : found) {
            out.append(text, from, at - from);
            // The marks of the untouched stretch before each occurrence are copied as they were,
            // so rule characters stay unmarked through any number of replacements.
            marks.insert(marks.end(), inserted.begin() + static_cast<std::ptrdiff_t>(from), inserted.begin() + static_cast<std::ptrdiff_t>(at));
            out += replacement;
            // Every character of the replacement is marked, which is what stops a value code from
            // being read as a placeholder later.
            marks.insert(marks.end(), replacement.size(), true);
            from = at + pattern.size();
        }
        out.append(text, from, std::u16string::npos);
        marks.insert(marks.end(), inserted.begin() + static_cast<std::ptrdiff_t>(from), inserted.end());
        text.swap(out);
        inserted.swap(marks);
        return found.size();
    }

    // Marked characters are passed over, so a "<" or ">" from a value code never opens or closes a
    // placeholder.
    size_t FirstUnmarked(char16_t ch) const {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == ch && !inserted[i]) return i;
        return std::u16string::npos;
    }
};

std::u16string Std(const CString& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

}  // namespace

CString CConfiguratorEngine::ExpandDimensionRule(const CString& rule, const CMapStringToString& names) {
    MarkedText t{Std(rule), std::vector<bool>(static_cast<size_t>(rule.GetLength()), false)};
    // Only the rule's own characters can form a placeholder: an inserted code holding "<", ">"
    // or a placeholder of its own is text, so every pass removes at least one placeholder of
    // the rule and the expansion ends.
    for (;;) {
        // Only the first unmarked "<" and ">" are looked at. The "<" must start "<%", and the ">"
        // must end "%>" and come after it; otherwise expansion stops and the rest of the rule is
        // kept as written.
        const size_t open = t.FirstUnmarked(u'<');
        if (open == std::u16string::npos || open + 1 >= t.text.size() || t.text[open + 1] != u'%') break;
        const size_t close = t.FirstUnmarked(u'>');
        if (close == std::u16string::npos || close == 0 || t.text[close - 1] != u'%' || close < open) break;
        if (close < open + 3) break;  // "<%>": the "%" cannot both open and close
        // The name lies between "<%" and "%>": for "<%LEN%>" open is 0 and close is 6, giving
        // substr(2, 3), which is "LEN".
        const std::u16string name = t.text.substr(open + 2, close - 1 - (open + 2));
        const std::u16string placeholder = u"<%" + name + u"%>";
        CString text;
        size_t changed = 0;
        if (names.Lookup(CString(name.c_str(), static_cast<int>(name.size())), text)) {
            // A known name is replaced at every unmarked occurrence at once, not only at the
            // first.
            changed = t.Replace(placeholder, Std(text));
        } else if (open > 0 && t.text[open - 1] == kTimesSign) {
            changed = t.Replace(std::u16string(1, kTimesSign) + placeholder, u"");
        } else {
            changed = t.Replace(placeholder, u"");
        }
        // When no occurrence is replaced, for instance because the times sign before it was itself
        // inserted text, the loop ends rather than repeating the same pass.
        if (changed == 0) break;
    }
    CString out(t.text.c_str(), static_cast<int>(t.text.size()));
    while (out.Find(u"  ") >= 0) out.Replace(u"  ", u" ");
    out.Trim(u" \t\r\n");
    return out;
}

// The first list in visit order whose selected value has a non-empty rule in the catalogue
// decides. The user's stored rule for that value replaces the catalogue rule when there is one. If
// the user database cannot be opened, the user is told and the catalogue rule is used. FALSE when
// no selected value has a rule.
BOOL CConfiguratorEngine::FindValueRule(int* valueId, CString* rule) {
    const CArray<IValueList*> lists = ListsInVisitOrder();
    for (int i = 0; i < lists.GetSize(); ++i) {
        IValueList* list = lists[i];
        const CParamValueItem* value = SelectedValue(list);
        if (!value) continue;
        CString sql;
        sql.Format(u"select DimensionRule from CharacteristicValue where characteristicValueId = %d", value->m_nValueId);
        CString productRule;
        QueryValue(sql, &productRule);
        if (productRule.IsEmpty()) continue;
        CString userRule;
        CUserRuleStore store(UserDbPath());
        if (store.Open())
            userRule = store.ReadRule(value->m_nValueId);
        else
            AfxMessageBox(kConnectFail, MB_OK);
        *valueId = value->m_nValueId;
        *rule = userRule.IsEmpty() ? productRule : userRule;
        return TRUE;
    }
    return FALSE;
}

// The user's product rule from the settings file comes first, with its "$" turned back into line
// breaks as OnDimSetting stored them. Only an empty one falls back to the catalogue's rule for
// offerItemId.
CString CConfiguratorEngine::ProductRule(int offerItemId) {
    CString rule = CIniFile::GetString(u"DeviceDim", DeviceKey(m_nOfferItemId), u"", g_strUserIni);
    rule = ReplaceNoCase(rule, u"$", u"\r\n");
    if (rule.IsEmpty()) {
        CString sql;
        sql.Format(u"select DimensionRule From offerItem where offerItemId = %d", offerItemId);
        QueryValue(sql, &rule);
    }
    return rule;
}

// Gathers a name-to-text map, first from the composite values and then from the page's lists. The
// rule that FindValueRule or ProductRule gives is then expanded with it into m_strDimText.
void CConfiguratorEngine::BuildDimensionText() {
    int valueId = -1;
    CString rule;
    if (!FindValueRule(&valueId, &rule)) rule = ProductRule(GetPageOfferItemId());

    CMapStringToString names;
    CCompositeValueMap composites;
    GetCompositeValues(composites);
    POSITION pos = composites.GetStartPosition();
    while (pos) {
        int characteristic = 0, value = 0;
        composites.GetNextAssoc(pos, characteristic, value);
        CString sql, name, code;
        sql.Format(u"select characteristicName from Characteristic where offerItemId=%d and characteristicId=%d", GetPageOfferItemId(),
                   characteristic);
        QueryValue(sql, &name);
        sql.Format(u"select valueCode from CharacteristicValue where characteristicId=%d and characteristicValueId=%d", characteristic,
                   value);
        QueryValue(sql, &code);
        // Characteristic names are stored Base64-encoded, so they are decoded to match the names
        // in the rule; a later list of the same name overwrites this entry.
        names.SetAt(Base64Decode(name.GetString()), code);
    }
    // Pages that show several offer items may have lists of one name in more than one: the
    // active offer item's list speaks for the name, shown value or none, so that the text says
    // what the user sees and picked; the others count where the active one has no such list.
    auto isActiveOffer = [this](IValueList* list) {
        int offerItemId = m_nOfferItemId;
        m_mapListOffers.Lookup(list, offerItemId);
        return offerItemId == m_nOfferItemId;
    };
    const CArray<IValueList*> visited = ListsInVisitOrder();
    CArray<IValueList*> lists;
    // Pass 0 takes the lists of other offer items and pass 1 those of the active one, so the
    // active lists come last and their text overwrites. Visited [A other, B active] gives [A, B].
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < visited.GetSize(); ++i)
            if (isActiveOffer(visited[i]) == (pass == 1)) lists.Add(visited[i]);
    // Names whose text came from another offer item's list; only these are taken back when the
    // active list of that name shows nothing.
    CStringArray borrowed;
    for (int i = 0; i < lists.GetSize(); ++i) {
        IValueList* list = lists[i];
        CParamItem* item = nullptr;
        if (!m_mapControls.Lookup(list, item)) continue;
        BOOL showName = FALSE;
        // With the description flag, a row's shown text is used instead of its value code, unless
        // the policy takes the codes of chosen values only.
        if (!m_policies.annotationFromChosenCodes) m_mapDescFlags.Lookup(list, showName);
        CString text;
        auto contribute = [&](int row) {
            const CParamValueItem* value = list->GetRowValue(row);
            // Each row adds its text and a space: checked rows with codes "A" and "B" give "A B ",
            // which trims to "A B".
            text += (showName ? list->GetRowText(row) : (value ? value->m_strValueCode : CString())) + u" ";
        };
        if (list->HasCheckBoxes() && !m_policies.annotationFromChosenCodes) {
            for (int row = 0; row < list->GetRowCount(); ++row)
                if (list->GetCheck(row)) contribute(row);
        } else {
            // Without check boxes, or when the policy takes chosen codes only, just the first
            // selected row counts; no selection adds nothing.
            const int row = list->GetFirstSelectedRow();
            if (row >= 0) contribute(row);
        }
        text.Trim();
        const CString& name = item->m_strCharacteristicName;
        if (!text.IsEmpty()) {
            names.SetAt(name, text);
            if (!isActiveOffer(list)) borrowed.Add(name);
        } else if (isActiveOffer(list) && FindStringInArray(borrowed, name, TRUE) >= 0) {
            names.RemoveKey(name);
        }
    }
    m_strDimText = ExpandDimensionRule(rule, names);
    m_pView->ExchangeData(FALSE);
}

void CConfiguratorEngine::OnCopyToCurrent() {
    m_pView->ExchangeData(TRUE);
    const HWND owner = m_pView->GetViewWindow();
    // An empty text is reported in a message box and the clipboard stays as it was.
    if (m_strDimText.IsEmpty()) {
        MessageBox(owner, u"No Text!", m_policies.emptyTextCaption, MB_ICONERROR);
        return;
    }
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    // UTF-16 with its terminating null: a text of 5 characters needs 12 bytes.
    const size_t bytes = 2 * static_cast<size_t>(m_strDimText.GetLength()) + 2;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory) {
        void* target = GlobalLock(memory);
        if (target) {
            std::memcpy(target, m_strDimText.GetString(), bytes);
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds, the clipboard owns the memory; it is freed here only
            // when the hand-over or the lock failed.
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Fills the rule editor with the characteristic names, the rule now in force and the stored
// alignment. After OK the edit is stored where the rule came from: a value's rule in the user
// database, a product rule in the settings file.
void CConfiguratorEngine::OnDimSetting() {
    CDimSettingRequest request;
    request.offerItemId = m_nOfferItemId;
    CString sql;
    if (m_policies.ruleEditorNamesFromSubProducts) {
        // The page's characteristic names (visible or not) are group codes of its sub-products.
        sql.Format(u"SELECT characteristicName FROM characteristic WHERE offerItemId = %d  ORDER BY characteristicOrder", GetPageOfferItemId());
        CStringArray codes;
        QueryValues(sql, &codes);
        for (int i = 0; i < codes.GetSize(); ++i) {
            // A code that names no sub-product (a negative result) adds nothing.
            const int subProduct = FindSubProduct(Base64Decode(codes[i].GetString()));
            if (subProduct < 0) continue;
            sql.Format(u"SELECT characteristicName FROM characteristic WHERE offerItemId = %d  ORDER BY characteristicOrder", subProduct);
            CStringArray names;
            QueryValues(sql, &names);
            for (int n = 0; n < names.GetSize(); ++n) request.names.Add(Base64Decode(names[n].GetString()));
        }
        RemoveDuplicateStrings(&request.names, TRUE);
    } else {
        sql.Format(u"SELECT characteristicName FROM characteristic WHERE offerItemId = %d ORDER BY characteristicOrder", m_nOfferItemId);
        QueryValues(sql, &request.names);
        // Duplicates are removed while the names are still encoded, and each one is decoded
        // afterwards.
        RemoveDuplicateStrings(&request.names, TRUE);
        for (int i = 0; i < request.names.GetSize(); ++i) request.names[i] = Base64Decode(request.names[i].GetString());
    }

    int valueId = -1;
    // Whether the rule belongs to a value decides where the edited rule is stored below.
    const BOOL valueRule = FindValueRule(&valueId, &request.rule);
    if (!valueRule) request.rule = ProductRule(m_nOfferItemId);
    request.alignment = CIniFile::GetInt(u"DeviceAlign", DeviceKey(m_nOfferItemId), 0, g_strUserIni);
    // Cancel stores nothing, the alignment included.
    if (!m_pView->RunDimSetting(request)) return;

    // The alignment is kept per offer item, whichever rule was edited.
    CIniFile::WriteInt(u"DeviceAlign", DeviceKey(m_nOfferItemId), request.alignment, g_strUserIni);
    if (!valueRule) {
        // Every line break, not only CR LF, is stored as "$": a settings value is one line.
        const CString stored = ReplaceNoCase(ReplaceNoCase(ReplaceNoCase(request.rule, u"\r\n", u"$"), u"\r", u"$"), u"\n", u"$");
        CIniFile::WriteString(u"DeviceDim", DeviceKey(m_nOfferItemId), stored, g_strUserIni);
    } else {
        CUserRuleStore store(UserDbPath());
        if (!store.Open())
            AfxMessageBox(kConnectFail, MB_OK);
        else if (!store.WriteRule(valueId, request.rule))
            AfxMessageBox(kWriteFail, MB_OK);  // the user must know the rule was not kept
    }
    // The text is rebuilt so that the edited rule shows at once.
    BuildDimensionText();
}
