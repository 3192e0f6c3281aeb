/*
 * Builds small Office Open XML packages for tests and converts documents to text or CSV to compare
 * against. Each writer fills a `qv::office::Package`, a map from part path to part text, with
 * content types, relationships and main parts, then writes it with `WritePackage`. A failed write
 * stops the writer through `ASSERT_TRUE`, which in a void function only returns, so callers carry
 * on unless they check for fatal failures. `WriteChartSheetWorkbook` writes through
 * `WriteRawWorkbook`, then reads that file back and edits its parts. `LibreOfficeCsv` and
 * `LibreOfficeText` both convert through `LibreOfficeConvert` and read the file it returns,
 * treating an empty path as failure.
 */
#include "OfficeTestFiles.h"

#include "platform/office/LegacyConvert.h"
#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace officetest {

namespace fs = std::filesystem;
using qv::office::XmlEscape;

// Each inner vector becomes one `w:p` and each string one `w:r`. A string starting with '<' is
// inserted as raw run markup. A string starting with '*' becomes bold text without the star. Any
// other string, including an empty one, becomes escaped text. For example, {"*Hi", "<w:tab/>",
// "x"} gives a bold "Hi", a tab run and a plain "x".
void WriteDocx(const fs::path& file, const std::vector<std::vector<std::string>>& paragraphs, bool asTemplate) {
    qv::office::Package pkg;
    // `asTemplate` picks the main part's content type, "...wordprocessingml.template.main+xml" or
    // "...document.main+xml", and nothing else in the package changes.
    pkg["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml." +
        std::string(asTemplate ? "template" : "document") + ".main+xml\"/></Types>";
    // The package relationship is what points a reader to `word/document.xml`; without it the main
    // part cannot be found.
    pkg["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>";
    std::string body;
    for (const auto& p : paragraphs) {
        body += "<w:p>";
        for (const auto& run : p) {
            // The `empty()` check comes first so `run[0]` is never read on an empty string.
            if (!run.empty() && run[0] == '<') {  // a run of its own markup (a tab, a break, a reference mark)
                body += "<w:r>" + run + "</w:r>";
                continue;
            }
            const bool bold = !run.empty() && run[0] == '*';
            // `xml:space="preserve"` keeps the run's leading and trailing spaces in the text.
            body += std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" + XmlEscape(bold ? run.substr(1) : run) + "</w:t></w:r>";
        }
        body += "</w:p>";
    }
    pkg["word/document.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body + "</w:body></w:document>";
    std::string error;
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
}

// Writes a one-sheet workbook (sheet "S") with a shared-string table and no styles part. A cell
// `<c t="s"><v>i</v></c>` in `sheetBody` refers to `shared[i]`.
void WriteRawWorkbook(const fs::path& file, const std::string& sheetBody, const std::vector<std::string>& shared) {
    qv::office::Package pkg;
    pkg["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
        "</Types>";
    pkg["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    pkg["xl/workbook.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    pkg["xl/_rels/workbook.xml.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "</Relationships>";
    std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // Strings keep their vector order, since that order is the index cells use, and each is
    // XML-escaped.
    for (const auto& s : shared) sst += "<si><t>" + XmlEscape(s) + "</t></si>";
    pkg["xl/sharedStrings.xml"] = sst + "</sst>";
    // `rfind("<?xml", 0) == 0` tests whether the body starts with an XML declaration. If it does,
    // the body is taken as the whole sheet part. Otherwise it is wrapped in a `worksheet` element,
    // so callers can pass just `<sheetData>...`.
    pkg["xl/worksheets/sheet1.xml"] = sheetBody.rfind("<?xml", 0) == 0 ? sheetBody
        : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + sheetBody + "</worksheet>";
    std::string error;
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
}

// Produces a workbook whose first tab is a chartsheet "图表" and whose second is the data sheet
// "数据". The data sheet holds A1 = shared "型号" and B1 = 63, with row 1 set as print titles.
void WriteChartSheetWorkbook(const fs::path& file) {
    WriteRawWorkbook(file, "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>63</v></c></row></sheetData>", {"型号"});
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    qv::office::Package pkg;
    std::string error;
    ASSERT_TRUE(qv::office::ReadPackage(file.string(), pkg, error)) << error;
    std::string& wb = pkg["xl/workbook.xml"];
    // Replaces everything from `<sheets>` up to, but not including, `</workbook>`, so the closing
    // tag survives. The new `definedName` uses `localSheetId="1"`, the zero-based position of "数据"
    // in the new sheet order.
    wb.replace(wb.find("<sheets>"), wb.find("</workbook>") - wb.find("<sheets>"),
               "<sheets><sheet name=\"图表\" sheetId=\"2\" r:id=\"rId3\"/><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
               "<definedNames><definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">数据!$1:$1</definedName></definedNames>");
    std::string& rels = pkg["xl/_rels/workbook.xml.rels"];
    // rId3 is the next free id: `WriteRawWorkbook` already uses rId1 for the sheet and rId2 for
    // shared strings.
    rels.insert(rels.find("</Relationships>"), "<Relationship Id=\"rId3\" Type=\"" + rel + "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>");
    std::string& types = pkg["[Content_Types].xml"];
    types.insert(types.find("</Types>"),
                 "<Override PartName=\"/xl/chartsheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml\"/>"
                 "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>");
    // The chartsheet holds only a view and a drawing reference; its rId1 is resolved through the
    // chartsheet's own rels part below, not the workbook's.
    pkg["xl/chartsheets/sheet1.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rel + "\">"
        "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><drawing r:id=\"rId1\"/></chartsheet>";
    // The target is relative to `xl/chartsheets/`, hence the "../drawings" path.
    pkg["xl/chartsheets/_rels/sheet1.xml.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + rel + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>";
    // The drawing is an empty `wsDr`, so the chartsheet shows no chart content.
    pkg["xl/drawings/drawing1.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"/>";
    // Overwrites the file written by `WriteRawWorkbook` with the edited package.
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
}

// Writes a protected three-sheet workbook: a visible form "订货单", a hidden "数据" and a veryHidden
// "内部". It also carries an external link, a hidden defined name, a pivot cache, custom styles and
// a rich shared string. Every part it references is written here except the external book itself.
void WriteFormTemplate(const fs::path& file) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    qv::office::Package pkg;
    pkg["[Content_Types].xml"] =
        head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + type + "sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + type + "worksheet+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"" + type + "worksheet+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet3.xml\" ContentType=\"" + type + "worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + type + "styles+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + type + "sharedStrings+xml\"/>"
        "<Override PartName=\"/xl/pivotCache/pivotCacheDefinition1.xml\" ContentType=\"" + type + "pivotCacheDefinition+xml\"/>"
        "<Override PartName=\"/xl/externalLinks/externalLink1.xml\" ContentType=\"" + type + "externalLink+xml\"/>"
        "</Types>";
    pkg["_rels/.rels"] = head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    pkg["xl/_rels/workbook.xml.rels"] =
        head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet3.xml\"/>"
        "<Relationship Id=\"rId4\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId5\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId6\" Type=\"" + rel + "/pivotCacheDefinition\" Target=\"pivotCache/pivotCacheDefinition1.xml\"/>"
        "<Relationship Id=\"rId7\" Type=\"" + rel + "/externalLink\" Target=\"externalLinks/externalLink1.xml\"/>"
        "</Relationships>";
    // `workbookProtection lockStructure` and `activeTab="0"` apply to the sheet order above. The
    // pivot cache's `cacheId` 3 is tied to its definition through rId6, and the external reference
    // through rId7.
    pkg["xl/workbook.xml"] =
        head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><fileVersion appName=\"xl\" lastEdited=\"7\"/>"
        "<workbookPr defaultThemeVersion=\"124226\"/><workbookProtection lockStructure=\"1\"/>"
        "<bookViews><workbookView xWindow=\"120\" yWindow=\"90\" windowWidth=\"19000\" windowHeight=\"9000\" activeTab=\"0\"/></bookViews>"
        "<sheets><sheet name=\"订货单\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"数据\" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/>"
        "<sheet name=\"内部\" sheetId=\"3\" state=\"veryHidden\" r:id=\"rId3\"/></sheets>"
        "<externalReferences><externalReference r:id=\"rId7\"/></externalReferences>"
        "<definedNames><definedName name=\"价格表\" hidden=\"1\">数据!$A$1:$B$3</definedName></definedNames>"
        "<calcPr calcId=\"145621\" fullCalcOnLoad=\"1\"/><pivotCaches><pivotCache cacheId=\"3\" r:id=\"rId6\"/></pivotCaches></workbook>";
    // The cache has two fields and zero records; `refreshOnLoad` asks a reader to rebuild it from
    // 数据!A1:B3.
    pkg["xl/pivotCache/pivotCacheDefinition1.xml"] =
        head + "<pivotCacheDefinition xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\" refreshOnLoad=\"1\" recordCount=\"0\">"
        "<cacheSource type=\"worksheet\"><worksheetSource ref=\"A1:B3\" sheet=\"数据\"/></cacheSource><cacheFields count=\"2\">"
        "<cacheField name=\"型号\" numFmtId=\"0\"><sharedItems/></cacheField><cacheField name=\"价格\" numFmtId=\"0\"><sharedItems/></cacheField>"
        "</cacheFields></pivotCacheDefinition>";
    // The external book lists one sheet, "价格", with empty cached data.
    pkg["xl/externalLinks/externalLink1.xml"] =
        head + "<externalLink xmlns=\"" + main + "\"><externalBook xmlns:r=\"" + rel + "\" r:id=\"rId1\"><sheetNames><sheetName val=\"价格\"/></sheetNames>"
        "<sheetDataSet><sheetData sheetId=\"0\"/></sheetDataSet></externalBook></externalLink>";
    // `TargetMode="External"` makes "价格.xlsx" a path outside the package, which is never written
    // here.
    pkg["xl/externalLinks/_rels/externalLink1.xml.rels"] =
        head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + rel + "/externalLinkPath\" Target=\"价格.xlsx\" TargetMode=\"External\"/></Relationships>";
    // Colours are ARGB: font 1 is struck through in "FF0000FF" (blue); border 1 is red, thin on
    // three sides with a medium bottom. Style 1 applies that font and border with a left indent of
    // 2. Style 2 shrinks to fit, rotates text 90 degrees and unlocks the cell.
    pkg["xl/styles.xml"] =
        head + "<styleSheet xmlns=\"" + main + "\"><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"宋体\"/><charset val=\"134\"/></font>"
        "<font><strike/><sz val=\"11\"/><color rgb=\"FF0000FF\"/><name val=\"宋体\"/><charset val=\"134\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "<border><left style=\"thin\"><color rgb=\"FFFF0000\"/></left><right style=\"thin\"><color rgb=\"FFFF0000\"/></right>"
        "<top style=\"thin\"><color rgb=\"FFFF0000\"/></top><bottom style=\"medium\"><color rgb=\"FFFF0000\"/></bottom><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyBorder=\"1\" applyAlignment=\"1\">"
        "<alignment horizontal=\"left\" indent=\"2\"/></xf>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\" applyProtection=\"1\">"
        "<alignment shrinkToFit=\"1\" textRotation=\"90\"/><protection locked=\"0\"/></xf></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"常规\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    // Indices: 0 is the rich "订货"+"单" with a bold first run, 1 "%型号%", 2 "内部备注", 3 "型号", 4 "价格", 5
    // "QVB1". `count` and `uniqueCount` match these six entries.
    pkg["xl/sharedStrings.xml"] =
        head + "<sst xmlns=\"" + main + "\" count=\"6\" uniqueCount=\"6\">"
        "<si><r><rPr><b/><sz val=\"11\"/><rFont val=\"宋体\"/><charset val=\"134\"/></rPr><t>订货</t></r>"
        "<r><rPr><sz val=\"11\"/><color rgb=\"FFFF0000\"/><rFont val=\"宋体\"/><charset val=\"134\"/></rPr><t>单</t></r></si>"
        "<si><t>%型号%</t></si><si><t>内部备注</t></si><si><t>型号</t></si><si><t>价格</t></si><si><t>QVB1</t></si></sst>";
    // Column A is widened, column B sits at outline level 1, and columns 3 through 16383 are
    // hidden. A1 shows the rich title, A2 "%型号%" and A3 "内部备注" in a hidden outline row. B1 and B2
    // are empty cells carrying styles 1 and 2; under `sheetProtection`, B2 is the cell left
    // unlocked.
    pkg["xl/worksheets/sheet1.xml"] =
        head + "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheetPr><outlinePr summaryBelow=\"0\"/></sheetPr>"
        "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"13.5\" outlineLevelRow=\"1\" outlineLevelCol=\"1\"/>"
        "<cols><col min=\"1\" max=\"1\" width=\"20.625\" customWidth=\"1\"/><col min=\"2\" max=\"2\" width=\"12.625\" customWidth=\"1\" outlineLevel=\"1\"/>"
        "<col min=\"3\" max=\"16383\" width=\"9\" hidden=\"1\"/></cols><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"/></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"2\"/></row>"
        "<row r=\"3\" hidden=\"1\" outlineLevel=\"1\"><c r=\"A3\" t=\"s\"><v>2</v></c></row></sheetData>"
        "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>"
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    // The hidden sheet gives headers 型号/价格 in row 1 and QVB1 with 10 in row 2.
    pkg["xl/worksheets/sheet2.xml"] =
        head + "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c><c r=\"B1\" t=\"s\"><v>4</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>5</v></c><c r=\"B2\"><v>10</v></c></row></sheetData></worksheet>";
    pkg["xl/worksheets/sheet3.xml"] =
        head + "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
    std::string error;
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
}

// Puts the converted file beside the source with the new extension, e.g. "book.xlsx" to "csv"
// gives "book.csv". When the source already has that extension, the target becomes
// "<stem>-converted.<ext>" so the source is not overwritten. A failure is recorded with the
// non-fatal `ADD_FAILURE` and an empty path is returned.
fs::path LibreOfficeConvert(const fs::path& source, const std::string& convertTo, const std::string& extension, const std::string& locale) {
    fs::path target = source;
    target.replace_extension("." + extension + (source.extension() == "." + extension ? ".2" : ""));
    if (source.extension() == "." + extension) target = source.parent_path() / (source.stem().string() + "-converted." + extension);
    std::string error;
    if (!qv::office::ConvertFile(source.string(), convertTo, extension, target.string(), error, locale)) {
        ADD_FAILURE() << error;
        return {};
    }
    return target;
}

std::vector<std::vector<std::string>> LibreOfficeCsv(const fs::path& workbook, const std::string& locale) {
    // Field separator ",", text delimiter '"', UTF-8 (76), cells as shown.
    const fs::path csv = LibreOfficeConvert(workbook, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true", "csv", locale);
    // Parses RFC-4180-style CSV: commas split fields, and CR, LF or CRLF end a row outside quotes.
    // Inside quotes, commas and line breaks stay in the field. For example, `a,"b""c"\r\n1` gives
    // {{"a", "b\"c"}, {"1"}}.
    std::vector<std::vector<std::string>> rows;
    // A failed conversion yields no rows; the failure is already recorded by `LibreOfficeConvert`.
    if (csv.empty()) return rows;
    const std::string text = qvtest::ReadFile(csv);
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field is one literal quote, and the second is
            // skipped.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            // A quote opens quoted mode even mid-field, and the quoted characters join the same
            // field.
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // CRLF is consumed as one break, so Windows line endings do not add empty rows.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(field);
            field.clear();
            rows.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    // Appends a last line that has no line break. A file ending in a break has already pushed its
    // last row, so no empty row is added.
    if (!field.empty() || !row.empty()) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Converts to UTF-8 plain text without passing a locale. An empty string means the conversion
// failed, which `LibreOfficeConvert` has already recorded as a test failure.
std::string LibreOfficeText(const fs::path& document) {
    const fs::path txt = LibreOfficeConvert(document, "txt:Text (encoded):UTF8", "txt");
    return txt.empty() ? std::string() : qvtest::ReadFile(txt);
}

}  // namespace officetest
