// LibreOffice as the second reader: what we write opens there and shows the same texts, and
// files LibreOffice writes in the legacy formats read back through our model.
#include "platform/office/Excel.h"
#include "platform/office/Handover.h"
#include "platform/office/OfficeZip.h"
#include "platform/office/Word.h"
#include "platform/office/WorkbookFile.h"

#include "ChineseFormatCases.h"
#include "OfficeTestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

using officetest::Native;

// Starts one application object of our model and returns it by value, so each test that calls it
// gets its own instance. The dispatch check uses EXPECT rather than ASSERT because gtest's fatal
// assertions only compile in functions returning void. A failed dispatch is reported and the test
// carries on with the returned object.
Excel::_Application StartExcel() {
    Excel::_Application app;
    EXPECT_TRUE(app.CreateDispatch(u"Excel.Application"));
    app.SetDisplayAlerts(FALSE);
    app.SetVisible(FALSE);
    return app;
}

// One row of the first test. The format is applied with SetNumberFormatLocal when set. The text,
// when set, is written instead of number, so number is ignored for text entries such as "007"
// under "@".
struct Entry {
    const char16_t* format;  // nullptr: General
    double number;
    const char16_t* text;    // written as text when set
};

// Numbers through many formats, texts and text-formatted digits: one row per entry.
const Entry kEntries[] = {
    {nullptr, 1234.5, nullptr},         {nullptr, 0.1, nullptr},          {nullptr, -42, nullptr},
    {nullptr, 1.0 / 3, nullptr},        {u"0.00", 2.675, nullptr},         {u"#,##0.00", 1234567.891, nullptr},
    {u"#,##0", 9876.5, nullptr},        {u"0%", 0.5, nullptr},             {u"0.0%", 0.256, nullptr},
    {u"0.00E+00", 12345678, nullptr},   {u"yyyy-mm-dd", 45292, nullptr},   {u"yyyy/m/d h:mm", 45292.75, nullptr},
    {u"h:mm:ss", 0.5, nullptr},         {u"0\"个\"", 12, nullptr},         {u"0;(0)", -5, nullptr},
    {u"000", 7, nullptr},               {u"@", 0, u"007"},                 {nullptr, 0, u"订货号 QVB1-63"},
    {u"yyyy\"年\"m\"月\"d\"日\"", 45292, nullptr}, {u"# ?/?", 2.3333, nullptr},       {u"?/?", 1.5, nullptr},
};

// Writes every entry of kEntries into column A through our model, saves, has LibreOffice export
// the file as CSV and compares row by row. The text our model shows for sheet row r is held
// against the first field of CSV line r - 1.
TEST(OfficeLibreOffice, OurTextsAreTheTextsLibreOfficeShows) {
    qvtest::TempDir dir;
    const fs::path file = dir / "formats.xlsx";
    Excel::_Application app = StartExcel();
    Excel::_Workbook book = app.GetWorkbooks().Add();
    Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
    int row = 1;
    for (const Entry& e : kEntries) {
        Excel::Range cell = sheet.GetRange(CString(u"A") + CString::FromUtf8(std::to_string(row)));
        if (e.format) cell.SetNumberFormatLocal(e.format);
        if (e.text) cell.SetValue(CString(e.text));
        else cell.SetValue(e.number);
        ++row;
    }
    book.SaveAs(Native(file));
    // The file is saved first because LibreOffice reads what is on disk, not the workbook held in
    // memory.
    const auto csv = officetest::LibreOfficeCsv(file);
    // This is fatal so the index r - 1 below never runs past the CSV lines; a CSV line with no
    // fields would make at(0) throw.
    ASSERT_EQ(csv.size(), std::size(kEntries));
    for (int r = 1; r <= static_cast<int>(std::size(kEntries)); ++r) {
        // The texts are read from the same sheet object after saving, so both sides render the
        // same stored values and formats.
        const CString ours = sheet.GetRange(CString(u"A") + CString::FromUtf8(std::to_string(r))).GetText();
        EXPECT_EQ(ours.ToUtf8(), csv[static_cast<std::size_t>(r - 1)].at(0)) << "row " << r;
    }
}

// The machine's locale, as LibreOffice started while it lives sees it.
struct MachineLocale {
    // saved and had are indexed like kNames: slot 0 for LC_ALL, slot 1 for LANG.
    std::string saved[2];
    // had tells an unset variable from one set to an empty string, so the destructor unsets the
    // former instead of leaving it set to "".
    bool had[2] = {false, false};
    static constexpr const char* kNames[2] = {"LC_ALL", "LANG"};
    // Keeps the current value of each variable, then sets both LC_ALL and LANG to locale. LC_ALL
    // takes precedence over LANG for every locale category in a process that reads them, so both
    // must be set.
    explicit MachineLocale(const char* locale) {
        for (int i = 0; i < 2; ++i) {
            // The comma joins the two assignments under the one if; an absent variable leaves
            // saved empty and had false.
            if (const char* v = std::getenv(kNames[i])) saved[i] = v, had[i] = true;
            ::setenv(kNames[i], locale, 1);
        }
    }
    // Values that existed are put back, and names that did not exist are removed.
    ~MachineLocale() {
        for (int i = 0; i < 2; ++i) {
            if (had[i]) ::setenv(kNames[i], saved[i].c_str(), 1);
            else ::unsetenv(kNames[i]);
        }
    }
};

// Built-in ids written as ids, codes as codes: we show what a Chinese spreadsheet shows, and
// LibreOffice in the Chinese locale shows the same where it agrees with it.
// A formula's stored text that begins or ends in a blank keeps it when written again. The file
// says the spreadsheet wrote it, so LibreOffice shows the stored results instead of its own.
TEST(OfficeLibreOffice, AStoredTextEndingInABlankKeepsItsBlank) {
    qvtest::TempDir dir;
    const fs::path file = dir / "blank.xlsx";
    // A1's formula would evaluate to "abc" and B1's to "x", while the stored results are "ab " and
    // " x". If LibreOffice recalculated, or our save dropped a blank, the CSV row would differ.
    // xml:space="preserve" keeps the blanks when the XML is read.
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><f>\"ab\"&amp;\"c\"</f><v xml:space=\"preserve\">ab </v></c>"
                                       "<c r=\"B1\" t=\"str\"><f>\"x\"</f><v xml:space=\"preserve\"> x</v></c></row></sheetData>");
    {
        qv::office::Package pkg;
        std::string error;
        ASSERT_TRUE(qv::office::ReadPackage(file.string(), pkg, error)) << error;
        // The extended-properties part names the spreadsheet as the writing application. It only
        // counts once the package relationships reference it and it has a content type, which the
        // next two edits add.
        pkg["docProps/app.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                                  "<Application>Microsoft Excel</Application></Properties>";
        std::string& rels = pkg["_rels/.rels"];
        // Both insertions go just before the closing root tag, so each new entry lands inside the
        // root element after the existing ones.
        rels.insert(rels.find("</Relationships>"), "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
                                                   "Target=\"docProps/app.xml\"/>");
        std::string& types = pkg["[Content_Types].xml"];
        types.insert(types.find("</Types>"), "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>");
        ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
    }
    std::string error;
    // Loading and saving through our model is the round trip under test; LibreOffice only reads
    // the result.
    auto book = qv::office::Workbook::Load(file.string(), error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(book->Save((dir / "again.xlsx").string(), error)) << error;
    const auto csv = officetest::LibreOfficeCsv(dir / "again.xlsx");
    ASSERT_FALSE(csv.empty());
    // Both fields are compared whole, so a blank lost at either end fails.
    EXPECT_EQ(csv[0], (std::vector<std::string>{"ab ", " x"}));
}

// Gives each Chinese format case a cell through our model, saves, reloads and checks the display
// text of every row. LibreOffice in the zh-CN locale is held to the same text only for the cases
// marked for it.
TEST(OfficeLibreOffice, ChineseFormatsShowAsInAChineseSpreadsheet) {
    qvtest::TempDir dir;
    // The Chinese file name also sends a non-ASCII path through save, load and the LibreOffice
    // export.
    const fs::path file = dir / "中文格式.xlsx";
    {
        auto book = qv::office::Workbook::New();
        qv::office::Sheet& sheet = *book->sheets[0];
        int row = 1;
        for (const auto& c : officetest::kChineseFormatCases) {
            qv::office::CellFormat f;
            // A case with a non-zero builtinId uses that id as is. Otherwise its code is
            // registered with NumFmtId, which returns the id the cell format then refers to.
            f.numFmtId = c.builtinId ? c.builtinId : book->styles.NumFmtId(c.code);
            qv::office::Cell& cell = sheet.At(row++, 1);
            cell.type = qv::office::Cell::Number;
            cell.number = c.value;
            // AddFormat returns the style index stored in the cell.
            cell.style = book->styles.AddFormat(f);
        }
        sheet.columnWidths[1] = 40;
        std::string error;
        ASSERT_TRUE(book->Save(file.string(), error)) << error;
    }
    std::string error;
    // The texts come from a fresh load of the saved file, not from the workbook built above, so
    // the formats must survive writing and reading.
    auto ours = qv::office::Workbook::Load(file.string(), error);
    ASSERT_TRUE(ours) << error;
    // The locale argument makes LibreOffice render in Chinese, to match the expected texts.
    const auto csv = officetest::LibreOfficeCsv(file, "zh-CN");
    ASSERT_EQ(csv.size(), std::size(officetest::kChineseFormatCases));
    int row = 1;
    for (const auto& c : officetest::kChineseFormatCases) {
        std::string text;
        // DisplayText takes 1-based row and column, the same numbering At used when the cells were
        // made.
        EXPECT_TRUE(ours->DisplayText(*ours->sheets[0], row, 1, text));
        EXPECT_EQ(text, c.shown) << "row " << row;
        // Only cases marked secondReader are held against LibreOffice; the rest are checked
        // against our model alone.
        if (c.secondReader) {
            EXPECT_EQ(csv[static_cast<std::size_t>(row - 1)].at(0), c.shown) << "row " << row;
        }
        ++row;
    }
}

// A filled order form opens in LibreOffice as its template looks but for the filled cells: its
// hidden sheets, rows and columns, rich text and cell formats are still there when LibreOffice
// writes it again.
TEST(OfficeLibreOffice, AFilledTemplateLooksLikeItsTemplate) {
    qvtest::TempDir dir;
    // WriteFormTemplate writes the form whose hidden sheets, rows, columns, rich text and cell
    // formats the checks below look for.
    officetest::WriteFormTemplate(dir / "form.xlsx");
    const fs::path filled = dir / "filled.xlsx";
    {
        Excel::_Application app = StartExcel();
        Excel::_Workbook book = app.GetWorkbooks().Open(Native(dir / "form.xlsx"));
        Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
        // Only A2 and B1 are filled. Every other checked property comes from the template through
        // our save and then LibreOffice's.
        sheet.GetRange(u"A2").SetValue(CString(u"QVB1-63"));
        sheet.GetRange(u"B1").SetValue(CString(u"42"));
        book.SaveAs(Native(filled));
    }
    // LibreOffice opens our filled file and writes it again as xlsx; an empty path means that
    // conversion failed.
    const fs::path again = officetest::LibreOfficeConvert(filled, "xlsx:Calc Office Open XML", "xlsx");
    ASSERT_FALSE(again.empty());
    std::string error;
    auto wb = qv::office::Workbook::Load(again.string(), error);
    ASSERT_TRUE(wb) << error;
    // LibreOffice writes flags as "true" and "false"; it has no very hidden sheets (they stay
    // hidden) and no hidden names.
    auto flag = [](const std::string& attrs, const std::string& name, bool on) {
        // Row 0 holds the spellings of false and row 1 those of true; flag accepts either spelling
        // of the wanted value.
        const char* const values[2][2] = {{"0", "false"}, {"1", "true"}};
        // The leading blank and the =" around the name keep matches to whole attribute names, so
        // another name merely ending in hidden does not count.
        for (const char* v : values[on ? 1 : 0])
            if (attrs.find(" " + name + "=\"" + v + "\"") != std::string::npos) return true;
        return false;
    };
    ASSERT_EQ(wb->sheets.size(), 3u);
    EXPECT_EQ(wb->sheets[0]->state, "");
    EXPECT_EQ(wb->sheets[1]->state, "hidden");
    EXPECT_EQ(wb->sheets[2]->state, "hidden");
    const qv::office::Sheet& form = *wb->sheets[0];
    std::string text;
    // Each entry is ((row, column), text): A1 keeps the template's title, while A2 and B1 show the
    // filled values.
    for (const auto& [cell, shown] : std::vector<std::pair<std::pair<int, int>, std::string>>{{{1, 1}, "订货单"}, {{2, 1}, "QVB1-63"}, {{1, 2}, "42"}}) {
        EXPECT_TRUE(wb->DisplayText(form, cell.first, cell.second, text));
        EXPECT_EQ(text, shown);
    }
    ASSERT_TRUE(form.Find(1, 1));
    // A1's rich text must still carry the red colour value, so its runs survived both writes.
    EXPECT_NE(form.Find(1, 1)->Rich().find("FFFF0000"), std::string::npos) << form.Find(1, 1)->Rich();
    ASSERT_TRUE(form.rowAttributes.count(3));
    EXPECT_TRUE(flag(form.rowAttributes.at(3), "hidden", true)) << form.rowAttributes.at(3);
    // Both sides write the outline level with the same quotes, so a plain search is enough here.
    EXPECT_NE(form.rowAttributes.at(3).find("outlineLevel=\"1\""), std::string::npos) << form.rowAttributes.at(3);
    bool restHidden = false;
    // Any one span that starts at column 3, reaches at least 16383 and is marked hidden satisfies
    // the check; other spans are ignored.
    for (const auto& span : form.wideColumns) restHidden = restHidden || (span.min == 3 && span.max >= 16383 && flag(span.attributes, "hidden", true));
    EXPECT_TRUE(restHidden);
    const qv::office::Styles& styles = wb->styles;
    // B1's cell format is found by its style index, and its border and font through the ids it
    // holds, which index the styles' vectors directly.
    const qv::office::CellFormat& b1 = styles.Format(form.Find(1, 2)->style);
    EXPECT_EQ(styles.borders[static_cast<std::size_t>(b1.borderId)].bottom, "medium");
    EXPECT_EQ(styles.borders[static_cast<std::size_t>(b1.borderId)].leftColor, "rgb=\"FFFF0000\"");
    EXPECT_NE(styles.fonts[static_cast<std::size_t>(b1.fontId)].effects.find("<strike"), std::string::npos);
    EXPECT_NE(b1.alignmentExtra.find("indent=\"2\""), std::string::npos) << b1.alignmentExtra;
    ASSERT_TRUE(form.Find(2, 2));
    const qv::office::CellFormat& b2 = styles.Format(form.Find(2, 2)->style);
    EXPECT_TRUE(flag(b2.alignmentExtra, "shrinkToFit", true)) << b2.alignmentExtra;
    EXPECT_NE(b2.alignmentExtra.find("textRotation=\"90\""), std::string::npos) << b2.alignmentExtra;
    // A blank is put in front because flag only matches a name preceded by a blank, and the
    // protection text may begin with the attribute itself.
    EXPECT_TRUE(flag(" " + b2.protection, "locked", false)) << b2.protection;
    // Exactly one name is expected, since LibreOffice drops hidden names, as noted above.
    ASSERT_EQ(wb->globalNames.size(), 1u);
    EXPECT_EQ(wb->globalNames[0].formula, "数据!$A$1:$B$3");
    // Workbook protection is looked for in the raw workbook XML kept in the package, reached
    // through the main part's name.
    const std::string& workbookXml = wb->package.at(wb->mainPart);
    EXPECT_NE(workbookXml.find("<workbookProtection"), std::string::npos);
}

// A legacy workbook whose cells use the built-in, locale-dependent date and time formats (the
// file holds only their numbers, as the spreadsheet writes them) shows its dates in the order
// the same workbook shows as .xlsx, whatever the locale of the machine, and its Chinese dates
// and times as a Chinese spreadsheet shows them.
TEST(OfficeLibreOffice, LegacyBuiltinDatesKeepTheWorkbooksOrder) {
    qvtest::TempDir dir;
    const fs::path source = dir / "dates.xlsx";
    // Each case pairs a built-in format id with a serial value and the text expected once the cell
    // uses that id. Case 35 is 0.75 of a day plus 61 seconds, that is 18:00:00 + 0:01:01, shown in
    // 12-hour form as 下午6时01分01秒.
    const struct {
        int id;
        double value;
        const char* shown;
    } cases[] = {{14, 36892, "2001/1/1"},
                 {22, 36892.5, "2001/1/1 12:00"},
                 {14, 40000, "2009/7/6"},
                 {27, officetest::kNewYearMorning, "2020年1月"},
                 {28, officetest::kNewYearMorning, "1月1日"},
                 {29, officetest::kNewYearMorning, "1月1日"},
                 {30, officetest::kNewYearMorning, "1-1-20"},
                 {31, officetest::kNewYearMorning, "2020年1月1日"},
                 {32, officetest::kNewYearMorning, "1时01分"},
                 {33, officetest::kNewYearMorning, "1时01分01秒"},
                 {34, officetest::kNewYearMorning, "上午1时01分"},
                 {35, 0.75 + 61.0 / 86400, "下午6时01分01秒"},
                 {36, officetest::kNewYearMorning, "2020年1月"}};
    {
        // Each cell gets a format of its own that names the built-in id it stands for.
        auto book = qv::office::Workbook::New();
        int row = 1;
        for (const auto& c : cases) {
            qv::office::CellFormat f;
            // The code 0"#id" shows the number and carries the id as literal text, so it survives
            // LibreOffice's conversion and can be found again in the legacy bytes.
            f.numFmtId = book->styles.NumFmtId("0\"#" + std::to_string(c.id) + "\"");
            qv::office::Cell& cell = book->sheets[0]->At(row++, 1);
            cell.type = qv::office::Cell::Number;
            cell.number = c.value;
            cell.style = book->styles.AddFormat(f);
        }
        std::string error;
        ASSERT_TRUE(book->Save(source.string(), error)) << error;
    }
    // In the file LibreOffice writes, the cells still refer to the custom formats, not to the
    // built-in ids.
    const fs::path legacy = officetest::LibreOfficeConvert(source, "xls:MS Excel 97", "xls");
    ASSERT_FALSE(legacy.empty());
    {
        // The cell formats (XF records) then point at the built-in ids, as the spreadsheet
        // writes them: the format records name the id they stand for.
        std::string bytes = qvtest::ReadFile(legacy);
        // Reads a two-byte little-endian number at a byte offset of the file.
        auto u16 = [&](std::size_t at) { return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
        std::map<int, int> builtin;
        // Each hit of the two-byte marker is taken as a record start, with the length at +2 and
        // the body at +4. The bound at + 9 < size keeps both u16 reads in range, and substr
        // shortens a body that would run past the end.
        for (std::size_t at = bytes.find("\x1e\x04"); at != std::string::npos && at + 9 < bytes.size(); at = bytes.find("\x1e\x04", at + 1)) {
            const std::size_t length = static_cast<std::size_t>(u16(at + 2));
            const std::string body = bytes.substr(at + 4, length);
            std::string text;
            // The first five body bytes are skipped and zero bytes dropped, so the digits after
            // '#' stand together for atoi.
            for (std::size_t k = 5; k < body.size(); ++k)
                if (body[k] != '\0') text += body[k];
            // Maps the index at the start of the body to the id after '#'; a body with index 170
            // and text 0"#22" sets builtin[170] to 22. Bodies shorter than five bytes or without
            // '#' are skipped.
            if (const std::size_t hash = text.find('#'); length >= 5 && hash != std::string::npos) builtin[u16(at + 4)] = std::atoi(text.c_str() + hash + 1);
        }
        // Two cases use id 14 with the same code, so 13 cases leave 12 distinct codes.
        ASSERT_EQ(builtin.size(), 12u);  // ids 14, 22 and 27-36
        int patched = 0;
        // Each match of the four-byte pattern is taken as a cell format record, whose bytes at +6
        // hold the index of the format it uses.
        for (std::size_t at = bytes.find(std::string("\xe0\x00\x14\x00", 4)); at != std::string::npos && at + 8 < bytes.size();
             at = bytes.find(std::string("\xe0\x00\x14\x00", 4), at + 1)) {
            if (auto it = builtin.find(u16(at + 6)); it != builtin.end()) {
                // The index is replaced by the built-in id. Zero in the high byte is enough
                // because every id here is below 256; in the example above, index 170 becomes 22.
                bytes[at + 6] = static_cast<char>(it->second);
                bytes[at + 7] = 0;
                ++patched;
            }
        }
        // Each custom format must have at least one cell format redirected, and several may point
        // at the same format.
        ASSERT_GE(patched, 12);
        qvtest::WriteFile(legacy, bytes);
    }
    // A machine in the Chinese locale converts the file as any other does.
    Excel::_Application app = StartExcel();
    // The locale is set only inside the lambda. The conversion started by Open sees zh_CN.UTF-8,
    // and the variables are restored as the lambda returns, before any check runs.
    Excel::_Worksheet sheet = [&] {
        MachineLocale chinese("zh_CN.UTF-8");
        return app.GetWorkbooks().Open(Native(legacy), TRUE).GetWorksheets().GetItem(1);
    }();
    int row = 1;
    for (const auto& c : cases) {
        // Rows follow the order of the cases, and a failure prints the id of the format that
        // differed.
        EXPECT_EQ(sheet.GetRange(CString(u"A") + CString::FromUtf8(std::to_string(row))).GetText().ToUtf8(), c.shown) << c.id;
        ++row;
    }
}

// Builds a workbook in our model with a text, a formatted number, a bordered merged area and a
// sized row, column and font. LibreOffice writes it as a legacy template, which our model opens
// and checks property by property. It then saves in the legacy format and opens the result once
// more.
TEST(OfficeLibreOffice, LegacyWorkbooksWrittenByLibreOfficeReadBack) {
    qvtest::TempDir dir;
    const fs::path source = dir / "source.xlsx";
    {
        Excel::_Application app = StartExcel();
        Excel::_Workbook book = app.GetWorkbooks().Add();
        Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
        sheet.GetRange(u"A1").SetValue(CString(u"Rated current"));
        sheet.GetRange(u"B1").SetValue(63.0);
        // With the format 0.0, the value 63 shows as 63.0, the text checked after the round trip.
        sheet.GetRange(u"B1").SetNumberFormatLocal(u"0.0");
        sheet.GetRange(u"A2", u"B3").Merge();
        sheet.GetRange(u"A2").SetValue(CString(u"合并区域"));
        // The borders go on the outer edges of the whole merged area, not on each cell.
        Excel::Range area = sheet.GetRange(u"A2", u"B3");
        for (long edge : {Excel::xlEdgeLeft, Excel::xlEdgeTop, Excel::xlEdgeBottom, Excel::xlEdgeRight})
            area.GetBorders().GetItem(edge).SetLineStyle(Excel::xlContinuous);
        sheet.GetRange(u"A1").GetEntireColumn().SetColumnWidth(18);
        sheet.GetRange(u"A1").GetEntireRow().SetRowHeight(24);
        sheet.GetRange(u"A1").GetFont().SetSize(16);
        sheet.GetRange(u"A1").GetFont().SetName(u"Arial");
        book.SaveAs(Native(source));
    }
    // LibreOffice writes the legacy template; our model opens it (converted on open).
    const fs::path legacy = officetest::LibreOfficeConvert(source, "xlt:MS Excel 97 Vorlage/Template", "xlt");
    // An empty path means LibreOffice produced no template.
    ASSERT_FALSE(legacy.empty());
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(legacy), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"Rated current");
    EXPECT_EQ(sheet.GetRange(u"B1").GetText(), u"63.0");
    EXPECT_EQ(sheet.GetRange(u"A2").GetText(), u"合并区域");
    // B3 is the bottom-right cell of the merge, so the merge is found from a non-anchor cell, and
    // GetMergeArea must return all 2 x 2 cells.
    EXPECT_TRUE(sheet.GetRange(u"B3").GetMergeCells());
    Excel::Range area = sheet.GetRange(u"B3").GetMergeArea();
    EXPECT_EQ(area.GetRows().GetCount(), 2);
    EXPECT_EQ(area.GetColumns().GetCount(), 2);
    for (long edge : {Excel::xlEdgeLeft, Excel::xlEdgeTop, Excel::xlEdgeBottom, Excel::xlEdgeRight})
        EXPECT_EQ(area.GetBorders().GetItem(edge).GetLineStyle(), Excel::xlContinuous) << edge;
    // Width and height are allowed half a unit of difference, since they pass through the legacy
    // format and its conversion.
    EXPECT_NEAR(sheet.GetRange(u"A1").GetColumnWidth(), 18, 0.5);
    EXPECT_NEAR(sheet.GetRange(u"A1").GetRowHeight(), 24, 0.5);
    EXPECT_DOUBLE_EQ(sheet.GetRange(u"A1").GetFont().GetSize(), 16);
    EXPECT_EQ(sheet.GetRange(u"A1").GetFont().GetName(), u"Arial");

    // Saved by us in the legacy format (through LibreOffice), it reads back once more.
    sheet.GetRange(u"C1").SetValue(CString(u"写入"));
    const fs::path saved = dir / "saved.xls";
    // The workbook is taken by its index in the collection, because only the sheet object was kept
    // from the open.
    app.GetWorkbooks().GetItem(1).SaveAs(Native(saved));
    Excel::_Worksheet again = app.GetWorkbooks().Open(Native(saved), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(again.GetRange(u"C1").GetText(), u"写入");
    EXPECT_TRUE(again.GetRange(u"B3").GetMergeCells());
    // The legacy save runs through LibreOffice; this checks that no side file with that name is
    // left next to the result.
    EXPECT_FALSE(fs::exists(dir / "saved.xls.source.xlsx"));
}

// A worksheet of the spreadsheet's second version: a bare stream of records, no OLE file. Opened
// through the converter as the later binary files are.
TEST(OfficeLibreOffice, AnOldVersionWorksheetOpens) {
    qvtest::TempDir dir;
    std::string bytes;
    // Each record is a two-byte id and a two-byte length, low byte first, followed by its data.
    auto record = [&](unsigned id, const std::string& data) {
        // A length above 65535 would not fit into its two bytes; every record here is far shorter.
        bytes += {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(data.size() & 0xFF), static_cast<char>(data.size() >> 8)};
        bytes += data;
    };
    auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    const std::string noFormat(3, '\0');  // a cell's attributes: unlocked, format 0, font 0
    record(0x0009, u16(0x0002) + u16(0x0010));                // the beginning of a worksheet
    record(0x0000, u16(0) + u16(2) + u16(0) + u16(2));        // rows 0-1, columns 0-1
    const std::string label = "QVB1-63";
    // Row and column are 0-based, so 0, 0 is A1. The text has a one-byte length prefix, so it
    // holds at most 255 bytes.
    record(0x0004, u16(0) + u16(0) + noFormat + static_cast<char>(label.size()) + label);  // A1: a text
    double value = 12.5;
    std::string number(sizeof value, '\0');
    // The double's eight bytes are copied as they lie in memory.
    std::memcpy(number.data(), &value, sizeof value);
    // Row 1, column 1 is B2 in 0-based numbering.
    record(0x0003, u16(1) + u16(1) + noFormat + number);      // B2: a number
    record(0x000A, {});                                         // the end
    qvtest::WriteFile(dir / "old.xls", bytes);

    Excel::_Application app = StartExcel();
    // The bare record stream is opened with the same call as the later binary files, and under
    // General the number must show as 12.5.
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(dir / "old.xls"), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"QVB1-63");
    EXPECT_EQ(sheet.GetRange(u"B2").GetText(), u"12.5");
}

// A Strict workbook written again stays Strict throughout: its relationships and the parts the
// model writes are all in the Strict namespaces, none in the transitional ones.
TEST(OfficeLibreOffice, AStrictWorkbookIsWrittenBackStrict) {
    qvtest::TempDir dir;
    // main and rel are the Strict namespaces; the checks below look for their transitional
    // counterparts.
    const std::string main = "http://purl.oclc.org/ooxml/spreadsheetml/main", rel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    qv::office::Package pkg;
    // The content-types and package-relationships namespaces are the same in Strict and
    // transitional files, so they are written as usual and never searched for.
    pkg["[Content_Types].xml"] =
        head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + type + "sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + type + "worksheet+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + type + "sharedStrings+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + type + "styles+xml\"/></Types>";
    pkg["_rels/.rels"] = head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    // conformance="strict" on the workbook element marks the package as Strict, and the test
    // expects it back after the save.
    pkg["xl/workbook.xml"] = head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\" conformance=\"strict\">"
                                    "<sheets><sheet name=\"严格\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    pkg["xl/_rels/workbook.xml.rels"] = head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                               "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                               "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                               "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>";
    // A1 refers to shared string 0, 订货号. B1 holds 1 until it is overwritten with 2.5 below.
    pkg["xl/worksheets/sheet1.xml"] = head + "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1</v></c></row>"
                                             "</sheetData></worksheet>";
    pkg["xl/sharedStrings.xml"] = head + "<sst xmlns=\"" + main + "\"><si><t>订货号</t></si></sst>";
    pkg["xl/styles.xml"] = head + "<styleSheet xmlns=\"" + main + "\"><fonts><font><sz val=\"11\"/><name val=\"Arial\"/></font></fonts>"
                                  "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/></cellXfs></styleSheet>";
    std::string error;
    ASSERT_TRUE(qv::office::WritePackage((dir / "strict.xlsx").string(), pkg, error)) << error;

    {
        Excel::_Application app = StartExcel();
        // Our model opens the Strict file, changes B1, adds C1 and saves under a new name, so both
        // a changed cell and a new cell go through the writer.
        Excel::_Workbook book = app.GetWorkbooks().Open(Native(dir / "strict.xlsx"));
        book.GetWorksheets().GetItem(1).GetRange(u"B1").SetValue(2.5);
        book.GetWorksheets().GetItem(1).GetRange(u"C1").SetValue(CString(u"写入"));
        book.SaveAs(Native(dir / "again.xlsx"));
    }
    qv::office::Package again;
    ASSERT_TRUE(qv::office::ReadPackage((dir / "again.xlsx").string(), again, error)) << error;
    // Every part of the saved package, including those the model writes itself, is searched for
    // both transitional namespaces.
    for (const auto& [part, bytes] : again) {
        EXPECT_EQ(bytes.find("http://schemas.openxmlformats.org/officeDocument/2006/relationships"), std::string::npos) << part;
        EXPECT_EQ(bytes.find("http://schemas.openxmlformats.org/spreadsheetml/2006/main"), std::string::npos) << part;
    }
    // Each of these four parts must declare the Strict main namespace as its default.
    for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"})
        EXPECT_NE(again[part].find("xmlns=\"" + main + "\""), std::string::npos) << part;
    EXPECT_NE(again["xl/workbook.xml"].find("conformance=\"strict\""), std::string::npos);
    const auto csv = officetest::LibreOfficeCsv(dir / "again.xlsx");
    ASSERT_FALSE(csv.empty());
    // LibreOffice reading the saved file gives the shared string, the changed number and the new
    // text in one row.
    EXPECT_EQ(csv[0], (std::vector<std::string>{"订货号", "2.5", "写入"}));
}

// LibreOffice turns a Word document with split placeholders into a legacy template, and our Word
// model fills a new document from it. LibreOffice then checks the text of the handed-over result,
// while the template's bytes must stay unchanged.
TEST(OfficeLibreOffice, WordOrderFormFromALegacyTemplateOpensInLibreOffice) {
    qvtest::TempDir dir;
    const fs::path source = dir / "订货单.docx";
    // Each inner list is one paragraph's runs. "%极" and "数%" spread a placeholder across two runs,
    // so replacing must match across a run boundary.
    officetest::WriteDocx(source, {{"型号 ", "%极", "数%"}, {"%极数=3P%", " 三极 ", "%极数=4P%", " 四极"}});
    const fs::path templ = officetest::LibreOfficeConvert(source, "dot:MS Word 97 Vorlage", "dot");
    ASSERT_FALSE(templ.empty());
    // The template's bytes are kept to show below that filling a document from it leaves it
    // untouched.
    const std::string before = qvtest::ReadFile(templ);
    qvtest::ScopedVariable docs("QV_DOCUMENTS_DIR", (dir / "out").string());
    qvtest::ScopedVariable opener("QV_OPENER", "");
    qvtest::ScopedVariable display("DISPLAY", "");
    qvtest::ScopedVariable wayland("WAYLAND_DISPLAY", "");
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(u"Word.Application"));
    app.GetDocuments().Add(Native(templ));
    Word::Find find = app.GetSelection().GetFind();
    // The arguments follow the Find.Execute order of the Word object model. The fourth, wildcard
    // matching, is 0 in the first two calls and 1 in the third; forward and wrap are on in all
    // three.
    find.Execute(u"%极数%", 0, 0, 0, 0, 0, 1, 1, 0, u"3P", Word::wdReplaceAll);
    // Order matters: the chosen option 3P is marked first, so the wildcard pass after it removes
    // only the options left, here %极数=4P%. Run first, the wildcard pass would erase the 3P option
    // too.
    find.Execute(u"%极数=3P%", 0, 0, 0, 0, 0, 1, 1, 0, u"√", Word::wdReplaceAll);
    // The second paragraph is " 三极 ", then the removed placeholder, then " 四极", so two blanks
    // remain between 三极 and 四极, as the check below expects.
    find.Execute(u"%极数=*%", 0, 0, 1, 0, 0, 1, 1, 0, u"", Word::wdReplaceAll);
    app.SetVisible(TRUE);
    // After SetVisible(TRUE), the last handed-over file is taken as the filled document.
    const fs::path result = qv::office::HandedOverFiles().back();
    EXPECT_EQ(qvtest::ReadFile(templ), before);
    const std::string text = officetest::LibreOfficeText(result);
    EXPECT_NE(text.find("型号 3P"), std::string::npos) << text;
    EXPECT_NE(text.find("√ 三极  四极"), std::string::npos) << text;
    // No '%' may remain, so every placeholder was either replaced or removed.
    EXPECT_EQ(text.find('%'), std::string::npos) << text;

    // A plain legacy document (.doc) written by LibreOffice serves as a template as well.
    const fs::path doc = officetest::LibreOfficeConvert(source, "doc:MS Word 97", "doc");
    ASSERT_FALSE(doc.empty());
    // The .doc serves as template directly. Its text must hold the placeholder in one piece, with
    // the two runs read together.
    Word::_Document fromDoc = app.GetDocuments().Add(Native(doc));
    EXPECT_GE(fromDoc.GetText().Find(u"型号 %极数%"), 0) << fromDoc.GetText().ToUtf8();
}

// Opens a legacy template through a converter script that logs each run. The conversion must be
// kept in the cache and reused until the file changes or the cached copy cannot be read.
TEST(OfficeLibreOffice, ALegacyFileIsConvertedOnceUntilItChanges) {
    qvtest::TempDir dir;
    // A converter that counts its runs and answers with a package of ours.
    officetest::WriteRawWorkbook(dir / "answer.xlsx", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>",
                                 {"订货单"});
    // The script appends a line to runs on each call, takes the value after --outdir and copies
    // the prepared answer there as input.xlsx.
    const fs::path fake = dir / "soffice";
    qvtest::WriteFile(fake, "#!/bin/sh\necho run >> '" + (dir / "runs").string() +
                                "'\nwhile [ $# -gt 0 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\ncp '" +
                                (dir / "answer.xlsx").string() + "' \"$out/input.xlsx\"\n");
    // owner_all includes execute permission, which the script needs in order to be started.
    fs::permissions(fake, fs::perms::owner_all);
    const std::string legacy = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The signature followed by zeros makes a 512-byte file.
    qvtest::WriteFile(dir / "模板.xlt", legacy + std::string(504, '\0'));
    // QV_SOFFICE points our model at the script, and XDG_CACHE_HOME puts the cache inside the test
    // directory.
    qvtest::ScopedVariable converter("QV_SOFFICE", fake.string());
    qvtest::ScopedVariable cache("XDG_CACHE_HOME", (dir / "cache").string());
    auto runs = [&] {
        // Each converter call adds one line to the log, so counting newlines counts runs.
        const std::string text = qvtest::ReadFile(dir / "runs");
        return std::count(text.begin(), text.end(), '\n');
    };
    Excel::_Application app = StartExcel();
    // Three opens of the unchanged file; only the first may start the converter.
    for (int fill = 1; fill <= 3; ++fill) {
        Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(dir / "模板.xlt"), TRUE).GetWorksheets().GetItem(1);
        EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"订货单") << fill;
    }
    EXPECT_EQ(1, runs()) << "the conversion is kept in the user's cache";
    EXPECT_FALSE(fs::is_empty(dir / "cache" / "quarvelin" / "converted"));
    // A changed template (its size here) is converted afresh.
    qvtest::WriteFile(dir / "模板.xlt", legacy + std::string(1016, '\0'));
    app.GetWorkbooks().Open(Native(dir / "模板.xlt"), TRUE);
    EXPECT_EQ(2, runs());
    // A copy that went bad in the cache is converted again, not taken.
    for (const auto& entry : fs::directory_iterator(dir / "cache" / "quarvelin" / "converted"))
        if (entry.path().extension() == ".xlsx") qvtest::WriteFile(entry.path(), "broken");
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(dir / "模板.xlt"), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"订货单");
    // That makes three runs in all: the first open, the changed file and the broken cache copy.
    EXPECT_EQ(3, runs());
}

// A converter script starts a background sleep and waits for it, while the limit is set to one
// second. The open must fail with the time-limit message and leave no workbook, and the background
// process must be gone afterwards.
TEST(OfficeLibreOffice, AHangingConversionIsEndedAtOurTimeLimit) {
    qvtest::TempDir dir;
    const fs::path fake = dir / "soffice";
    // It starts a helper of its own, as LibreOffice does, and both would hang for a minute.
    const fs::path helperPid = dir / "helper.pid";
    // $! is the pid of the background sleep, which echo writes followed by a newline.
    qvtest::WriteFile(fake, "#!/bin/sh\nsleep 60 &\necho $! > '" + helperPid.string() + "'\nwait\n");
    fs::permissions(fake, fs::perms::owner_all);
    // A legacy file by its signature: the converter is needed to open it.
    qvtest::WriteFile(dir / "old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    qvtest::ScopedVariable converter("QV_SOFFICE", fake.string());
    // With the value 1, the limit is one second, and the expected message names that number.
    qvtest::ScopedVariable limit("QV_OFFICE_CONVERT_SECONDS", "1");
    Excel::_Application app = StartExcel();
    std::string failure;
    try {
        app.GetWorkbooks().Open(Native(dir / "old.xls"), TRUE);
    } catch (COleDispatchException* e) {
        failure = e->GetErrorMessage().ToUtf8();
        e->Delete();
    }
    // Waited out, the converter would have ended by itself without a result: another message.
    EXPECT_NE(failure.find("did not finish within 1 seconds"), std::string::npos) << failure;
    EXPECT_EQ(app.GetWorkbooks().GetCount(), 0);
    // Nothing of it is left running.
    const std::string pid = qvtest::ReadFile(helperPid);
    ASSERT_FALSE(pid.empty());
    // Only the text before the newline is the pid.
    const fs::path stat = fs::path("/proc") / pid.substr(0, pid.find('\n')) / "stat";
    auto ended = [&] {
        const std::string state = fs::exists(stat) ? qvtest::ReadFile(stat) : std::string();
        // In /proc/<pid>/stat the state field follows the command name in parentheses, so ") Z "
        // marks a zombie: a process that has ended and only waits to be reaped. A missing stat
        // file means the process is already gone.
        return state.empty() || state.find(") Z ") != std::string::npos;
    };
    // A killed process takes a moment to go: waited for, not timed.
    for (int i = 0; i < 6000 && !ended(); ++i) ::usleep(10000);
    EXPECT_TRUE(ended()) << qvtest::ReadFile(stat);
}

}  // namespace

namespace {

// The demo catalogue's order-form templates are legacy files (made by the build) that read back
// with their placeholders.
TEST(OfficeLibreOffice, TheDemoOrderFormTemplatesAreLegacyFilesWithPlaceholders) {
    const fs::path dir = qvtest::ProgramDir() / "Templet";
    for (const char* name : {"QVB1-63订货单.xlt", "QVM3订货单.xlt", "QVC1订货单.xlt", "QVB1-125订货单.dot"}) {
        // Only the first eight bytes are compared. A shorter file gives a shorter string and
        // fails.
        const std::string head = qvtest::ReadFile(dir / name).substr(0, 8);
        EXPECT_EQ(head, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) << name;
    }
    Excel::_Application app = StartExcel();
    // The .xlt is opened through the conversion before its title, placeholders and merged cell are
    // checked.
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(dir / "QVB1-63订货单.xlt"), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"QVB1-63 小型断路器订货单");
    EXPECT_EQ(sheet.GetRange(u"B4").GetText(), u"%极数=1P%");
    EXPECT_EQ(sheet.GetRange(u"B6").GetText(), u"%额定电流%");
    EXPECT_TRUE(sheet.GetRange(u"C6").GetMergeCells());
    Word::_Application word;
    ASSERT_TRUE(word.CreateDispatch(u"Word.Application"));
    // The .dot serves as template for a new Word document, whose text must contain each
    // placeholder whole.
    Word::_Document doc = word.GetDocuments().Add(Native(dir / "QVB1-125订货单.dot"));
    const CString text = doc.GetText();
    EXPECT_GE(text.Find(u"%额定电流%"), 0) << text.ToUtf8();
    EXPECT_GE(text.Find(u"%脱扣曲线=D 型%"), 0) << text.ToUtf8();
}

}  // namespace


namespace {

// A 2 x 2 red PNG, chunks and checksums made here.
std::string TinyPng() {
    // Builds one PNG chunk: the data length as four big-endian bytes, then type and data, then the
    // CRC-32 of type and data, also big-endian, as the PNG format requires.
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        const uint32_t n = static_cast<uint32_t>(data.size());
        for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((n >> s) & 255);
        const std::string body = type + data;
        out += body;
        // zlib's crc32 with a start value of 0 gives the standard CRC-32 of the bytes.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((crc >> s) & 255);
        return out;
    };
    const std::string ihdr("\0\0\0\2\0\0\0\2\x08\x02\0\0\0", 13);
    const std::string raw("\0\xff\0\0\xff\0\0\0\xff\0\0\xff\0\0", 14);
    // compressBound leaves room for the worst case, and the buffer is then cut to the size
    // compress reports.
    std::string packed(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf size = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    // The PNG signature comes first, then IHDR, IDAT with the zlib stream and an empty IEND. The
    // result depends only on fixed input, so two calls give the same bytes, which the later
    // byte-for-byte check of the image relies on.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) + chunk("IEND", "");
}

// What the model does not hold (a picture on the sheet, its drawing, the sheet's view and page
// setup) is written back, and LibreOffice still finds the picture.
TEST(OfficeLibreOffice, PicturesAndPageSetupOfATemplateSurvive) {
    qvtest::TempDir dir;
    const fs::path templ = dir / "logo.xlsx";
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The raw sheet refers to its drawing as rId1; the relationship, the drawing, the picture and
    // the content types are added to the package below.
    officetest::WriteRawWorkbook(templ,
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                 "xmlns:r=\"" + rels + "\"><sheetViews><sheetView workbookViewId=\"0\" zoomScale=\"85\"/></sheetViews><sheetData><row r=\"1\">"
                                 "<c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData><pageMargins left=\"0.5\" right=\"0.5\" top=\"1\" bottom=\"1\" header=\"0.5\" "
                                 "footer=\"0.5\"/><pageSetup paperSize=\"9\" orientation=\"landscape\"/><drawing r:id=\"rId1\"/></worksheet>",
                                 {"%极数%"});
    {
        qv::office::Package pkg;
        std::string error;
        ASSERT_TRUE(qv::office::ReadPackage(templ.string(), pkg, error)) << error;
        std::string& types = pkg["[Content_Types].xml"];
        // png files get a default content type and the drawing part an override; without them, the
        // package would not declare these parts' types.
        types.insert(types.find("</Types>"), "<Default Extension=\"png\" ContentType=\"image/png\"/><Override PartName=\"/xl/drawings/drawing1.xml\" "
                                             "ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>");
        pkg["xl/worksheets/_rels/sheet1.xml.rels"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                                      "<Relationship Id=\"rId1\" Type=\"" + rels + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>";
        pkg["xl/drawings/_rels/drawing1.xml.rels"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                                      "<Relationship Id=\"rId1\" Type=\"" + rels + "/image\" Target=\"../media/image1.png\"/></Relationships>";
        pkg["xl/drawings/drawing1.xml"] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" + rels + "\"><xdr:oneCellAnchor><xdr:from><xdr:col>3</xdr:col>"
            "<xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"952500\" cy=\"952500\"/><xdr:pic><xdr:nvPicPr>"
            "<xdr:cNvPr id=\"2\" name=\"Logo\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"rId1\"/><a:stretch><a:fillRect/></a:stretch>"
            "</xdr:blipFill><xdr:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>";
        pkg["xl/media/image1.png"] = TinyPng();
        ASSERT_TRUE(qv::office::WritePackage(templ.string(), pkg, error)) << error;
    }
    const fs::path filled = dir / "filled.xlsx";
    {
        Excel::_Application app = StartExcel();
        Excel::_Workbook book = app.GetWorkbooks().Open(Native(templ));
        book.GetWorksheets().GetItem(1).GetRange(u"A1").SetValue(CString(u"3P"));
        // The merge adds a mergeCells element the template did not have, so the writer must place
        // a new element among the kept ones.
        book.GetWorksheets().GetItem(1).GetRange(u"A2", u"B2").Merge();
        book.SaveAs(Native(filled));
    }
    qv::office::Package ours;
    std::string error;
    ASSERT_TRUE(qv::office::ReadPackage(filled.string(), ours, error)) << error;
    // The picture must come back byte for byte.
    EXPECT_EQ(ours["xl/media/image1.png"], TinyPng());
    const std::string& sheetXml = ours["xl/worksheets/sheet1.xml"];
    EXPECT_NE(sheetXml.find("zoomScale=\"85\""), std::string::npos);
    EXPECT_NE(sheetXml.find("orientation=\"landscape\""), std::string::npos);
    // The sheet's elements must keep the schema order, with mergeCells before pageMargins and
    // pageSetup before drawing. A missing mergeCells or pageSetup gives npos, which fails the
    // comparison.
    EXPECT_LT(sheetXml.find("<mergeCells"), sheetXml.find("<pageMargins"));
    EXPECT_LT(sheetXml.find("<pageSetup"), sheetXml.find("<drawing"));
    // LibreOffice reads our file with its picture and writes it again.
    const fs::path again = officetest::LibreOfficeConvert(filled, "xlsx:Calc Office Open XML", "xlsx");
    ASSERT_FALSE(again.empty());
    qv::office::Package theirs;
    ASSERT_TRUE(qv::office::ReadPackage(again.string(), theirs, error)) << error;
    bool picture = false;
    // rfind from position 0 tests for a prefix. LibreOffice may name the picture differently, so
    // any part under xl/media/ counts.
    for (const auto& [name, bytes] : theirs) picture = picture || name.rfind("xl/media/", 0) == 0;
    EXPECT_TRUE(picture);
    Excel::_Application app = StartExcel();
    // Our model opens LibreOffice's rewrite and still shows the filled value.
    EXPECT_EQ(app.GetWorkbooks().Open(Native(again), TRUE).GetWorksheets().GetItem(1).GetRange(u"A1").GetText(), u"3P");
}

}  // namespace

namespace {

// Records of the binary workbook format: a type and a length, each seven bits a byte.
std::string Varint(std::uint32_t n) {
    // Writes n seven bits at a time, lowest first, with the high bit set on every byte but the
    // last. For example, 300 becomes 0xAC (44 with the high bit) and then 0x02. Values below 128
    // take one byte, and zero still gives one zero byte because of the do loop.
    std::string out;
    do {
        const unsigned char low = n & 0x7F;
        n >>= 7;
        out += static_cast<char>(n ? low | 0x80 : low);
    } while (n);
    return out;
}
// A record is its type and data length, both in that seven-bit form, followed by the data, which
// defaults to empty for records without a body.
std::string Record(std::uint32_t type, const std::string& data = {}) { return Varint(type) + Varint(static_cast<std::uint32_t>(data.size())) + data; }
// Four bytes, least significant first.
std::string U32(std::uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)}; }
// A 32-bit count of UTF-16 units followed by each unit, low byte first; a character outside the
// basic plane counts as two units.
std::string WideText(const std::u16string& s) {
    std::string out = U32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) out += std::string{static_cast<char>(c), static_cast<char>(c >> 8)};
    return out;
}

// A binary workbook (.xlsb) of one sheet "型号表": A1 the text "QVB1-63", B1 the number 63.5.
void WriteBinaryWorkbook(const fs::path& file) {
    // The content types and relationships are ordinary package XML; only the workbook and sheet
    // parts are binary.
    qv::office::Package pkg;
    pkg["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/xl/workbook.bin\" ContentType=\"application/vnd.ms-excel.sheet.binary.macroEnabled.main\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.bin\" ContentType=\"application/vnd.ms-excel.worksheet\"/></Types>";
    pkg["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.bin\"/></Relationships>";
    pkg["xl/_rels/workbook.bin.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.bin\"/></Relationships>";
    // Book, sheet list (state, tab id, relationship, name), end of list, end of book.
    pkg["xl/workbook.bin"] = Record(131) + Record(143) + Record(156, U32(0) + U32(1) + WideText(u"rId1") + WideText(u"型号表")) + Record(144) + Record(132);
    // Sheet, data, row 0 (style, height 15pt, flags, one span A:B), a text and a number cell.
    const std::string row = U32(0) + U32(0) + std::string{static_cast<char>(300 & 0xFF), static_cast<char>(300 >> 8)} + std::string(3, '\0') + U32(1) + U32(0) + U32(1);
    // The number cell's value is the double's eight bytes as they lie in memory.
    double number = 63.5;
    std::string real(8, '\0');
    std::memcpy(real.data(), &number, 8);
    // The records follow the order the comment above names: sheet and data begin, then the row,
    // the text cell A1 and the number cell B1, then data and sheet end.
    pkg["xl/worksheets/sheet1.bin"] = Record(129) + Record(145) + Record(0, row) + Record(6, U32(0) + U32(0) + WideText(u"QVB1-63")) +
                                      Record(5, U32(1) + U32(0) + real) + Record(146) + Record(130);
    std::string error;
    // ASSERT is allowed here because the function returns void. A failure ends only this function,
    // and the calling test goes on.
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
}

// A binary workbook opens through the converter, as the legacy ones do, and its conversion is
// kept in the same cache.
TEST(OfficeLibreOffice, ABinaryWorkbookOpensThroughTheConverter) {
    qvtest::TempDir dir;
    WriteBinaryWorkbook(dir / "型号.xlsb");
    // The cache sits inside the test directory, so the final check sees only this test's
    // conversion.
    qvtest::ScopedVariable cache("XDG_CACHE_HOME", (dir / "cache").string());
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet;
    // Open reports failure by throwing. The catch turns that into a test failure and returns, so
    // no check runs on an empty sheet object.
    try {
        sheet = app.GetWorkbooks().Open(Native(dir / "型号.xlsb"), TRUE).GetWorksheets().GetItem(1);
    } catch (COleDispatchException* e) {
        ADD_FAILURE() << e->GetErrorMessage().ToUtf8();
        e->Delete();
        return;
    }
    // The sheet's name comes from the sheet list in the workbook part, and the cells from the
    // sheet part.
    EXPECT_EQ(sheet.GetName(), u"型号表");
    EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"QVB1-63");
    EXPECT_EQ(sheet.GetRange(u"B1").GetText(), u"63.5");
    EXPECT_FALSE(fs::is_empty(dir / "cache" / "quarvelin" / "converted"));
}

}  // namespace
