// The dynamic page's order forms (button 384): the template filled through the spreadsheet's or
// the word processor's object model and handed to the user as a new file; the template itself
// is only read.
#include "configurator/OrderForm.h"

#include "office/CExcelCom.h"
#include "common/Globals.h"
#include "common/StringHelpers.h"
#include "configurator/CDlgDynamicParam.h"
#include "platform/office/Excel.h"
#include "platform/office/PasswordProtection.h"
#include "platform/office/Word.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/SplitPath.h"

#include <set>
#include <string>

namespace {

// The wait cursor while a form is filled; the old one comes back however the fill ends.
class WaitCursor {
public:
    WaitCursor() : m_old(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_old); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_old;
};

// A template that cannot be read as a workbook or a document: the user is told which, and
// whether a password keeps it.
void ReportUnreadableTemplate(const CString& path) {
    if (qv::office::PasswordProtected(qv::ResolvePath(path))) AfxMessageBox(u"订货单模板受密码保护, 无法打开: " + qv::PathOnDisk(path), MB_OK);
    else AfxMessageBox(u"订货单模板无法打开: " + qv::PathOnDisk(path), MB_OK);
}

// text without every copy, in any case, of the check placeholders found by prefix as written
// from position first on: each from the prefix to the next "%". One pass over the text, however
// many placeholders it holds; a name without "%" makes every placeholder one "%" followed by
// text without "%" and one "%", so a copy of one starts at a "%" and ends at the next. Copies
// that share a sign ("%n=1%n=2%", no template's way of writing two) are taken from the left.
CString WithoutCheckPlaceholders(const CString& text, const CString& prefix, int first) {
    std::set<std::u16string> found;
    for (int p = first; p >= 0;) {
        const int q = text.Find(u'%', p + 1);
        if (q < 0) break;
        std::u16string placeholder = text.Mid(p, q - p + 1).str();
        for (auto& ch : placeholder) ch = qv::ToLowerChar(ch);
        found.insert(std::move(placeholder));
        p = text.Find(prefix, q + 1);
    }
    const std::u16string& in = text.str();
    std::u16string lower = in;
    for (auto& ch : lower) ch = qv::ToLowerChar(ch);
    std::u16string out;
    for (size_t i = 0; i < in.size();) {
        if (in[i] == u'%') {
            const size_t next = in.find(u'%', i + 1);
            if (next != std::u16string::npos && found.count(lower.substr(i, next - i + 1))) {
                i = next + 1;
                continue;
            }
        }
        out += in[i++];
    }
    return CString(std::move(out));
}

}  // namespace

CString FillOrderFormText(const CString& text, const std::vector<OrderFormChoice>& choices) {
    CString result = text;
    // First pass: names and the ticks of the chosen values.
    for (const auto& c : choices) {
        result = ReplaceNoCase(result, u"%" + c.name + u"%", c.value);
        result = ReplaceNoCase(result, u"%" + c.name + u"=" + c.value + u"%", u"√");
    }
    // Second pass: the check placeholders left are those of values not chosen.
    for (const auto& c : choices) {
        const CString prefix = u"%" + c.name + u"=";
        // Each round removes at least one placeholder, so the loop ends; another round finds
        // those that a removal joined together.
        for (int p = result.Find(prefix); p >= 0; p = result.Find(prefix)) {
            const int q = result.Find(u'%', p + 1);
            if (q < 0) break;
            CString removed;
            if (q < p + prefix.GetLength()) {
                // The name itself holds a "%": what is removed ends inside the prefix, the same
                // text wherever the prefix stands.
                removed = ReplaceNoCase(result, result.Mid(p, q - p + 1), u"");
            } else {
                removed = WithoutCheckPlaceholders(result, prefix, p);
            }
            if (removed == result) break;
            result = removed;
        }
    }
    return result;
}

void FillOrderFormSheet(Excel::_Worksheet& sheet, const std::vector<OrderFormChoice>& choices) {
    Excel::Range used = sheet.GetUsedRange();
    // The cells with a "%" are searched for rather than every cell of the used range visited: a
    // template with one cell in the sheet's far corner has a used range of billions of cells.
    // The search starts after the range's last cell, so at its first, and goes on in rows and
    // then columns; where it comes round again, every cell was seen.
    const long rows = used.GetRows().GetCount(), columns = used.GetColumns().GetCount();
    long lastRow = 0, lastColumn = 0;
    for (Excel::Range cell = used.Find(u"%", used.GetItem(rows, columns)); cell.m_lpDispatch; cell = used.Find(u"%", cell)) {
        const long r = cell.GetRow(), c = cell.GetColumn();
        if (r < lastRow || (r == lastRow && c <= lastColumn)) break;
        lastRow = r;
        lastColumn = c;
        const CString text = cell.GetText();
        const CString filled = FillOrderFormText(text, choices);
        if (filled != text) cell.SetValue(filled);
    }
}

CString EscapeWordWildcards(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        if (CString(u"[]{}()<>?@*!\\").Find(ch) >= 0) out += u'\\';
        out += ch;
    }
    return out;
}

BOOL WordReplaceAll(Word::_Application& word, const CString& findText, const CString& replaceWith, BOOL useWildcards,
                    CString* error) {
    try {
        Word::Find find = word.GetSelection().GetFind();
        find.Execute(findText, 0, 0, useWildcards ? 1 : 0, 0, 0, 1, Word::wdFindContinue, 0, replaceWith, Word::wdReplaceAll, 0, 0, 0, 0);
        return TRUE;
    } catch (COleDispatchException* e) {
        if (error) *error = e->GetErrorMessage();
        e->Delete();
        return FALSE;
    }
}

std::vector<OrderFormChoice> CDlgDynamicParam::OrderFormChoices() const {
    std::vector<OrderFormChoice> choices;
    for (const auto& list : m_valueLists) {
        const CParamItem* item = list->GetItem();
        if (!item || item->m_arrChosenValues.GetSize() < 1 || !item->m_arrChosenValues[0]) continue;
        const OrderFormChoice choice{item->m_strCharacteristicName, item->m_arrChosenValues[0]->m_strValueName};
        // Radio buttons of one characteristic share it: it is filled once.
        bool seen = false;
        for (const auto& c : choices) seen = seen || (c.name == choice.name && c.value == choice.value);
        if (!seen) choices.push_back(choice);
    }
    return choices;
}

void CDlgDynamicParam::OnOrderForm() {
    WaitCursor wait;
    const CString path = g_strAppDir + m_strOrderTemplate;
    // An empty template name leaves the program folder: a folder is no template either.
    if (!::PathFileExists(path) || (::GetFileAttributes(path) & FILE_ATTRIBUTE_DIRECTORY)) {
        AfxMessageBox(u"找不到文件 " + qv::PathOnDisk(path), MB_OK);
        return;
    }
    char16_t ext[_MAX_EXT] = {};
    _wsplitpath_s(path.GetString(), nullptr, 0, nullptr, 0, nullptr, 0, ext, _MAX_EXT);
    CString extension(ext);
    extension.MakeLower();
    if (extension == u".dot") FillWordOrderForm();
    else if (extension == u".xlt") FillExcelOrderForm();
    else AfxMessageBox(u"未识别模板文件  " + qv::PathOnDisk(path), MB_OK);
}

void CDlgDynamicParam::FillExcelOrderForm() {
    const CString path = g_strAppDir + m_strOrderTemplate;
    Excel::_Application app;
    if (!app.CreateDispatch(u"Excel.Application")) {
        AfxMessageBox(u"Cannot start Excel", MB_OK);
        return;
    }
    const std::vector<OrderFormChoice> choices = OrderFormChoices();
    try {
        app.SetUserControl(FALSE);
        app.SetDisplayAlerts(FALSE);
        app.SetVisible(FALSE);
        // A new workbook made from the template: what the user saves never lands on the
        // catalogue's template.
        Excel::_Workbook book;
        try {
            book = app.GetWorkbooks().Add(path);
        } catch (COleDispatchException* e) {
            e->Delete();
            ReportUnreadableTemplate(path);
            return;
        }
        Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
        FillOrderFormSheet(sheet, choices);
    } catch (COleDispatchException* e) {
        // What was filled so far stays; the form is handed over all the same.
        e->Delete();
    }
    try {
        app.SetVisible(TRUE);
    } catch (COleDispatchException* e) {
        e->Delete();
    }
}

void CDlgDynamicParam::FillWordOrderForm() {
    const CString path = g_strAppDir + m_strOrderTemplate;
    Word::_Application word;
    if (!word.CreateDispatch(u"Word.Application")) {
        AfxMessageBox(u"创建Word服务失败!", MB_OK);
        return;
    }
    try {
        word.GetDocuments().Add(path);
    } catch (COleDispatchException* e) {
        e->Delete();
        ReportUnreadableTemplate(path);
        return;
    }
    const std::vector<OrderFormChoice> choices = OrderFormChoices();
    // A replacement the word processor refuses (a pattern past its bound of work) leaves its
    // placeholders in the form; the user is told once, the others are filled all the same.
    CString refused;
    for (const auto& c : choices) {
        WordReplaceAll(word, u"%" + c.name + u"%", c.value, FALSE, &refused);
        WordReplaceAll(word, u"%" + c.name + u"=" + c.value + u"%", u"√", FALSE, &refused);
    }
    // The check placeholders left are those of the values not chosen. The name is matched as
    // written, whatever wildcard characters it holds.
    for (const auto& c : choices) WordReplaceAll(word, u"%" + EscapeWordWildcards(c.name) + u"=*%", u"", TRUE, &refused);
    if (!refused.IsEmpty()) AfxMessageBox(u"订货单中有占位符未能替换:\n" + refused, MB_OK | MB_ICONWARNING);
    try {
        word.SetVisible(TRUE);
    } catch (COleDispatchException* e) {
        e->Delete();
    }
}
