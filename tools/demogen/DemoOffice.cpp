/*
 * Writes the demo's Office files through the office workbook and package helpers: three
 * spreadsheet order forms, one Word order form, and selection tables built from rows of text.
 * StyleIndex registers a font, border and alignment as a cell format in the workbook's styles and
 * returns its index. Put writes a cell in that style, storing text that parses wholly as a number
 * as a number. The forms hold %name% placeholders for a chosen value and %name=value% placeholders
 * for check boxes, one characteristic per row beneath the title and header.
 */
#include "DemoOffice.h"

#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"
#include "platform/office/WorkbookFile.h"

#include <cstdlib>

namespace demogen {

namespace fs = std::filesystem;
using qv::office::Area;
using qv::office::Cell;
using qv::office::CellFormat;
using qv::office::FontSpec;
using qv::office::Sheet;
using qv::office::Workbook;

namespace {

// Builds the font, the border (only when border is set, otherwise border 0) and the number format
// through wb.styles. The returned format index is what Put stores in a cell.
int StyleIndex(Workbook& wb, bool bold, double size, bool border, const std::string& horizontal = "center",
               const std::string& numberFormat = "") {
    FontSpec font;
    font.bold = bold;
    font.size = size;
    CellFormat f;
    f.fontId = wb.styles.AddFont(font);
    qv::office::BorderSpec thin;
    thin.left = thin.right = thin.top = thin.bottom = "thin";
    f.borderId = border ? wb.styles.AddBorder(thin) : 0;
    f.numFmtId = wb.styles.NumFmtId(numberFormat);
    f.horizontal = horizontal;
    f.vertical = "center";
    return wb.styles.AddFormat(f);
}

void Put(Sheet& sheet, int r, int c, const std::string& text, int style) {
    Cell& cell = sheet.At(r, c);
    cell.style = style;
    char* end = nullptr;
    // Only text that strtod consumes to the end becomes a number: "63" is stored as 63, while
    // "63A" and "4.5kA" stay strings.
    const double v = std::strtod(text.c_str(), &end);
    if (!text.empty() && end && *end == '\0') {
        cell.type = Cell::Number;
        cell.number = v;
    } else if (!text.empty()) {
        cell.type = Cell::String;
        cell.text = text;
    }
}

bool Save(const Workbook& wb, const fs::path& file, std::string& error) {
    // Directory-creation errors are not checked here; only Workbook::Save's result and error come
    // back.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return wb.Save(file.string(), error);
}

// One characteristic on the form: its name placeholder, or a check box per value.
struct FormLine {
    std::string characteristic;
    std::vector<std::string> checks;  // empty: the chosen value's name is written
};

bool WriteExcelForm(const fs::path& file, const std::string& title, const std::vector<FormLine>& lines, std::string& error) {
    auto wb = Workbook::New();
    Sheet& sheet = *wb->sheets[0];
    sheet.name = "订货单";
    const int titleStyle = StyleIndex(*wb, true, 16, false);
    const int headStyle = StyleIndex(*wb, true, 11, true);
    const int cellStyle = StyleIndex(*wb, false, 11, true);
    const int leftStyle = StyleIndex(*wb, false, 11, true, "left");
    const int plainStyle = StyleIndex(*wb, false, 11, false, "left");
    int columns = 1;
    // Twice the longest check list (at least 1), plus the name column. Four check values give 9
    // columns, with ticks and labels alternating in columns 2 to 9.
    for (const auto& l : lines) columns = std::max<int>(columns, static_cast<int>(l.checks.size()) * 2);
    columns += 1;
    Put(sheet, 1, 1, title, titleStyle);
    // Merge ranges read first row, first column, last row, last column; the title spans row 1
    // across every column.
    sheet.merges.push_back({1, 1, 1, columns});
    sheet.rowHeights[1] = 30;
    Put(sheet, 2, 1, "订货单位：", plainStyle);
    Put(sheet, 2, columns - 1, "日期：", plainStyle);
    Put(sheet, 3, 1, "项目", headStyle);
    Put(sheet, 3, 2, "选择", headStyle);
    // Blank header cells are written so that the merged 选择 cell keeps its border out to the last
    // column.
    for (int c = 3; c <= columns; ++c) Put(sheet, 3, c, "", headStyle);
    sheet.merges.push_back({3, 2, 3, columns});
    int r = 4;
    for (const auto& l : lines) {
        Put(sheet, r, 1, l.characteristic, headStyle);
        if (l.checks.empty()) {
            Put(sheet, r, 2, "%" + l.characteristic + "%", leftStyle);
            for (int c = 3; c <= columns; ++c) Put(sheet, r, c, "", leftStyle);
            sheet.merges.push_back({r, 2, r, columns});
        } else {
            int c = 2;
            for (const auto& v : l.checks) {
                // Each value takes a tick cell holding %name=value% followed by its label cell,
                // e.g. %极数=2P% then 2P, so ticks land on even columns.
                Put(sheet, r, c++, "%" + l.characteristic + "=" + v + "%", cellStyle);
                Put(sheet, r, c++, v, leftStyle);
            }
            for (; c <= columns; ++c) Put(sheet, r, c, "", leftStyle);
        }
        sheet.rowHeights[r] = 20;
        ++r;
    }
    Put(sheet, r + 1, 1, "数量（台）：", plainStyle);
    Put(sheet, r + 2, 1, "注：选中的项目标有 √。", plainStyle);
    // Narrow tick columns before their values, so the form fits an A4 page across.
    sheet.columnWidths[1] = 12;
    for (int c = 2; c <= columns; ++c) sheet.columnWidths[c] = (c % 2 == 0) ? 4 : 11;
    // Rows 1 to 3 (title, customer line and header) repeat on every printed page.
    sheet.printTitleRows = "$1:$3";
    // Printed on A4, one page wide.
    sheet.keptElements.emplace_back("sheetPr", "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>");
    sheet.keptElements.emplace_back("pageSetup", "<pageSetup paperSize=\"9\" fitToWidth=\"1\" fitToHeight=\"0\"/>");
    return Save(*wb, file, error);
}

bool WriteWordForm(const fs::path& file, const std::string& title, const std::vector<FormLine>& lines, std::string& error) {
    using qv::office::XmlEscape;
    // xml:space="preserve" keeps the spaces of runs such as the padding after each value label.
    auto run = [](const std::string& text, bool bold) {
        return std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" + XmlEscape(text) + "</w:t></w:r>";
    };
    // The title is bold and centred; w:sz counts half-points, so 36 is 18 point.
    std::string body = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/><w:sz w:val=\"36\"/></w:rPr><w:t>" + XmlEscape(title) +
                       "</w:t></w:r></w:p>";
    body += "<w:p>" + run("订货单位：", false) + "</w:p>";
    for (const auto& l : lines) {
        body += "<w:p>" + run(l.characteristic + "：", true);
        // Only lines without checks are split, and the split is by bytes: 额定电流 is twelve UTF-8
        // bytes, so its runs are %额定 and 电流%.
        if (l.checks.empty()) {
            // The placeholder in two runs, the way editing leaves it: the replacement spans them.
            body += run("%" + l.characteristic.substr(0, l.characteristic.size() / 2), false) +
                    run(l.characteristic.substr(l.characteristic.size() / 2) + "%", false);
        } else {
            for (const auto& v : l.checks) body += run("%" + l.characteristic + "=" + v + "%", false) + run(" " + v + "    ", false);
        }
        body += "</w:p>";
    }
    body += "<w:p>" + run("数量（台）：", false) + "</w:p><w:p>" + run("注：选中的项目标有 √。", false) + "</w:p>";
    qv::office::Package pkg;
    // The main part's content type is the Word template type, matching the .dotx name the form is
    // saved under.
    pkg["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>"
        "</Types>\n";
    pkg["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>\n";
    // The section is A4: 11906 by 16838 twentieths of a point.
    pkg["word/document.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>\n";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return qv::office::WritePackage(file.string(), pkg, error);
}

}  // namespace

// The && chain stops at the first form that fails, leaving its reason in error and leaving the
// later files unwritten.
bool WriteOrderTemplateSources(const fs::path& programDir, std::string& error) {
    const fs::path dir = programDir / "Templet";
    return WriteExcelForm(dir / "QVB1-63订货单.xltx", "QVB1-63 小型断路器订货单",
                          {{"极数", {"1P", "2P", "3P", "4P"}},
                           {"脱扣曲线", {"B 型", "C 型", "D 型"}},
                           {"额定电流", {}},
                           {"分断能力", {"4.5kA", "6kA", "10kA"}},
                           {"附件", {}}},
                          error) &&
           WriteExcelForm(dir / "QVM3订货单.xltx", "QVM3 塑壳断路器订货单",
                          {{"壳架电流", {"125A", "250A", "400A", "630A"}},
                           {"极数", {"3P", "4P"}},
                           {"分断能力", {"M 型 35kA", "H 型 50kA"}},
                           {"脱扣器型式", {"热磁式", "电子式"}},
                           {"额定电流", {}},
                           {"内部附件", {}},
                           {"操作机构", {"手动", "电动操作机构", "转动手柄"}}},
                          error) &&
           WriteExcelForm(dir / "QVC1订货单.xltx", "QVC1 交流接触器订货单",
                          {{"额定电流", {}},
                           {"线圈电压", {"AC 24V", "AC 110V", "AC 220V", "AC 380V"}},
                           {"辅助触头", {"1 常开", "1 常闭"}},
                           {"附件", {}},
                           {"安装方式", {"导轨安装", "螺钉安装"}}},
                          error) &&
           WriteWordForm(dir / "QVB1-125订货单.dotx", "QVB1-125 小型断路器订货单",
                         {{"极数", {"1P", "2P", "3P", "4P"}}, {"额定电流", {}}, {"脱扣曲线", {"C 型", "D 型"}}}, error);
}

// Returns false for no rows. rows[0] is the header and sets the column count. Every later row is
// read up to that width and at its second entry, so each row needs at least that many entries.
bool WriteSelectionTable(const fs::path& file, const std::string& sheetName, const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty()) return false;
    auto wb = Workbook::New();
    Sheet& sheet = *wb->sheets[0];
    sheet.name = sheetName;
    const int columns = static_cast<int>(rows[0].size());
    const int titleStyle = StyleIndex(*wb, true, 14, true);
    const int headStyle = StyleIndex(*wb, true, 11, true);
    const int textStyle = StyleIndex(*wb, false, 11, true, "left");
    const int centreStyle = StyleIndex(*wb, false, 11, true);
    const int decimalStyle = StyleIndex(*wb, false, 11, true, "right", "0.0");
    const int integerStyle = StyleIndex(*wb, false, 11, true, "right", "0");
    Put(sheet, 1, 1, sheetName + " 选型参数表", titleStyle);
    for (int c = 2; c <= columns; ++c) Put(sheet, 1, c, "", titleStyle);
    sheet.merges.push_back({1, 1, 1, columns});
    sheet.rowHeights[1] = 28;
    for (int c = 0; c < columns; ++c) Put(sheet, 2, c + 1, rows[0][static_cast<std::size_t>(c)], headStyle);
    sheet.rowHeights[2] = 20;
    // Rows of one pole count share one merged pole cell.
    int groupStart = 3;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 2;
        for (int c = 0; c < columns; ++c) {
            const std::string& v = rows[i][static_cast<std::size_t>(c)];
            const std::string& header = rows[0][static_cast<std::size_t>(c)];
            // The first column is left-aligned text. Columns whose header contains kA show one
            // decimal, those whose header contains an opening bracket show whole numbers, and the
            // rest are centred.
            const int style = c == 0 ? textStyle : header.find("kA") != std::string::npos ? decimalStyle
                                                 : header.find("(") != std::string::npos  ? integerStyle
                                                                                            : centreStyle;
            // The second column's value is written only on a group's first row; the rows below it
            // stay blank under the merge.
            Put(sheet, r, c + 1, (c == 1 && r != groupStart) ? std::string() : v, style);
        }
        // A group ends where the next row's second entry differs or the rows run out. For 1P, 1P,
        // 2P at rows 3 to 5, rows 3 and 4 are merged and the single 2P row gets no merge.
        const bool last = i + 1 == rows.size() || rows[i + 1][1] != rows[i][1];
        if (last) {
            if (r > groupStart) sheet.merges.push_back({groupStart, 2, r, 2});
            groupStart = r + 1;
        }
    }
    const double widths[] = {22, 8, 10, 14, 14, 12};
    for (int c = 1; c <= columns; ++c) sheet.columnWidths[c] = c <= 6 ? widths[c - 1] : 12;
    sheet.printTitleRows = "$1:$2";
    // The save's reason is discarded; callers see only the bool.
    std::string error;
    return Save(*wb, file, error);
}

}  // namespace demogen
