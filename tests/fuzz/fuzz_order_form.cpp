// The spreadsheet side of order forms: a template workbook made of fuzzed package parts (zipped
// by our own writer, so the checksums hold and the bytes reach the parsers) is filled with fuzzed
// choices as the dynamic page fills one, through the spreadsheet object model: a workbook made
// from the template, its first sheet's cells filled, the form written. Whatever the parts and
// texts, the fill ends, fails only with the object model's exception, and a written form loads
// again; placeholders of no choice stay as they are.
//
// The input is read front to back, one byte at a time (0 once it is used up):
//   choice count, then each: name, value         (texts: see Text)
//   cell count, then each: row, column, text     (a first sheet written by our own writer)
//   part count, then each: name, length (two bytes, high first), bytes   (parts laid over it)
// A text is a word of the dictionary below, or (a byte from 0xF0) a length byte and that many
// bytes of UTF-8; a part name is one of the workbook's usual parts, or (from 0xF0) a text.
#include "common/StringHelpers.h"
#include "configurator/OrderForm.h"
#include "platform/office/AutomationObjects.h"
#include "platform/office/Excel.h"
#include "platform/office/OfficeZip.h"
#include "platform/office/WorkbookFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    int Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, m_size - m_at);
        std::string out(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return out;
    }
    std::string Text(const std::vector<const char*>& words) {
        const int b = Byte();
        if (b < 0xF0) return words[static_cast<size_t>(b) % words.size()];
        return Bytes(static_cast<size_t>(Byte()));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

const std::vector<const char*> kWords = {
    "额定电流", "极数", "16A", "3P", "%额定电流%", "%极数=3P%", "%额定电流=16A%", "%极数=4P%", "%", "=", "%%", "%=%",
    "", "A", "a", "%A%", "%a=x%", "x", "√", "%极数%/%额定电流%",
};
const std::vector<const char*> kParts = {
    "[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
    "xl/worksheets/sheet2.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/theme/theme1.xml", "docProps/app.xml",
};

// The fill as it was first written, one placeholder at a time: the text fill must give what it
// gives, only without its cost.
CString FilledOneByOne(const CString& text, const std::vector<OrderFormChoice>& choices) {
    CString result = text;
    for (const auto& c : choices) {
        result = ReplaceNoCase(result, u"%" + c.name + u"%", c.value);
        result = ReplaceNoCase(result, u"%" + c.name + u"=" + c.value + u"%", u"√");
    }
    for (const auto& c : choices) {
        const CString prefix = u"%" + c.name + u"=";
        for (int p = result.Find(prefix); p >= 0; p = result.Find(prefix)) {
            const int q = result.Find(u'%', p + 1);
            if (q < 0) break;
            const CString removed = ReplaceNoCase(result, result.Mid(p, q - p + 1), u"");
            if (removed == result) break;
            result = removed;
        }
    }
    return result;
}

// Whether two check placeholders of a choice share a "%" (the one's closing sign opens the
// other, as in "%n=1%n=2%"): which of them goes is then a matter of order, not of the rules, and
// the fill may take them in another order than one placeholder at a time did.
bool SharedSigns(const CString& text, const std::vector<OrderFormChoice>& choices) {
    std::vector<int> signs;
    for (int i = text.Find(u'%'); i >= 0; i = text.Find(u'%', i + 1)) signs.push_back(i);
    for (const auto& c : choices) {
        const CString prefix = u"%" + c.name + u"=";
        auto opens = [&](size_t k) {
            return k + 1 < signs.size() && text.Mid(signs[k], prefix.GetLength()).CompareNoCase(prefix) == 0 &&
                   signs[k + 1] >= signs[k] + prefix.GetLength();
        };
        for (size_t k = 0; k + 1 < signs.size(); ++k)
            if (opens(k) && opens(k + 1)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    std::vector<OrderFormChoice> choices;
    for (int n = in.Byte() % 6; n > 0; --n) {
        const std::string name = in.Text(kWords), value = in.Text(kWords);
        choices.push_back({fuzz::Text(name), fuzz::Text(value)});
    }
    const auto dir = fuzz::FreshFolder();
    const std::string templatePath = (dir / "form.xltx").string();
    std::string error;
    {
        auto book = qv::office::Workbook::New();
        for (int n = in.Byte() % 16; n > 0; --n) {
            const int row = in.Byte() + 1, column = in.Byte() % 40 + 1;
            qv::office::Cell& cell = book->sheets.front()->At(row, column);
            cell.type = qv::office::Cell::String;
            cell.text = fuzz::Text(in.Text(kWords)).ToUtf8();
        }
        if (!book->Save(templatePath, error)) fuzz::Fail("a new workbook cannot be written: " + error);
    }
    qv::office::Package package;
    if (!qv::office::ReadPackage(templatePath, package, error)) fuzz::Fail("our own workbook cannot be read: " + error);
    for (int n = in.Byte() % 16; n > 0; --n) {
        const int b = in.Byte();
        const std::string name = b < 0xF0 ? kParts[static_cast<size_t>(b) % kParts.size()] : in.Bytes(static_cast<size_t>(in.Byte()));
        const size_t length = static_cast<size_t>(in.Byte()) << 8 | static_cast<size_t>(in.Byte());
        package[name] = in.Bytes(length);
    }
    // A part name the zip cannot hold is refused by the writer: the template is then our own.
    qv::office::WritePackage(templatePath, package, error);

    Excel::_Application excel(std::make_shared<qv::office::ExcelApp>());
    try {
        Excel::_Workbook book = excel.GetWorkbooks().Add(CString::FromUtf8(templatePath));
        Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
        Excel::Range used = sheet.GetUsedRange();
        const long firstRow = used.GetRow(), firstColumn = used.GetColumn();
        const long rows = used.GetRows().GetCount(), columns = used.GetColumns().GetCount();
        // The texts before, to check what the fill did to each cell (a few, in a sheet of many).
        std::vector<CString> before;
        for (long r = firstRow; r < firstRow + std::min(rows, 8L); ++r)
            for (long c = firstColumn; c < firstColumn + std::min(columns, 8L); ++c) {
                try {
                    before.push_back(sheet.GetCells().GetItem(r, c).GetText());
                } catch (COleDispatchException* e) {
                    e->Delete();
                    before.push_back(u"\x1F");
                }
            }
        FillOrderFormSheet(sheet, choices);
        size_t at = 0;
        for (long r = firstRow; r < firstRow + std::min(rows, 8L); ++r)
            for (long c = firstColumn; c < firstColumn + std::min(columns, 8L); ++c, ++at) {
                const CString& was = before[at];
                if (was == u"\x1F") continue;
                if (was.GetLength() < 4096 && !SharedSigns(was, choices) &&
                    FillOrderFormText(was, choices) != FilledOneByOne(was, choices))
                    fuzz::Fail("the fill differs from one placeholder at a time for " + was.ToUtf8() + ": " +
                               FillOrderFormText(was, choices).ToUtf8() + " | " + FilledOneByOne(was, choices).ToUtf8());
                const CString now = sheet.GetCells().GetItem(r, c).GetText();
                // A cell is written only when its filled text differs; without a "%" or without
                // choices nothing changes.
                if ((was.Find(u'%') < 0 || choices.empty()) && now != was)
                    fuzz::Fail("a cell without placeholders changed: " + was.ToUtf8() + " -> " + now.ToUtf8());
            }
        const std::string copy = (dir / "filled.xlsx").string();
        book.SaveAs(CString::FromUtf8(copy));
        if (!qv::office::Workbook::Load(copy, error)) fuzz::Fail("a filled order form does not load again: " + error);
    } catch (COleDispatchException* e) {
        e->Delete();
    }
    return 0;
}
