// Writing a workbook back as a package: its styles, sheets, strings, relationships and content
// types, in the vocabulary (transitional or Strict) the workbook was read in.
#include "platform/office/WorkbookFile.h"

#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace qv::office {

namespace {

// Column widths as stored: characters with the padding, in 1/256ths.
double CharactersToStored(double characters) {
    // Widths of zero or less are stored as 0. Otherwise five pixels of padding are added to
    // seven-pixel characters and the result is floored to 1/256ths; for example, 8.43 gives (59.01
    // + 5) / 7 = 9.1443, times 256 is 2340.94, floored to 2340, which is 9.140625.
    if (characters <= 0) return 0;
    return std::floor((characters * 7 + 5) / 7 * 256) / 256;
}

// Falls back to the 17-digit text when no shorter precision reads back equal; that happens for
// NaN, which never compares equal to itself.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    // The shortest text that reads back as the same double.
    for (int p = 1; p <= 17; ++p) {
        char b[40];
        std::snprintf(b, sizeof b, "%.*g", p, v);
        if (std::strtod(b, nullptr) == v) return b;
    }
    return buf;
}

// Wraps a sheet name in single quotes and doubles any quote inside it, so O'Brien becomes
// 'O''Brien', ready to go before a "!" in a formula.
std::string QuoteSheet(const std::string& name) {
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// The namespaces of the parts this model writes and of their relationships: the transitional
// ones, or a Strict file's own, so that a Strict workbook is written back all Strict.
struct Vocabulary {
    std::string main, relationships;
};
// The Strict main namespace comes from the shared constant; both transitional namespaces are
// written out here.
Vocabulary VocabularyOf(bool strict) {
    if (strict) return {kStrictSpreadsheetNamespace, "http://purl.oclc.org/ooxml/officeDocument/relationships"};
    return {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"};
}

// Builds styles.xml from the model. Each count attribute is the size of the collection written
// right after it, and cells refer to fonts, fills, borders and xfs by position, so their order is
// kept as read.
std::string StylesXml(const Styles& s, const Vocabulary& v) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<styleSheet xmlns=\"" + v.main + "\"" + s.rootAttributes + ">";
    if (!s.numFmts.empty()) {
        x += "<numFmts count=\"" + std::to_string(s.numFmts.size()) + "\">";
        for (const auto& [id, code] : s.numFmts) x += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + XmlEscape(code) + "\"/>";
        x += "</numFmts>";
    }
    x += "<fonts count=\"" + std::to_string(s.fonts.size()) + "\">";
    for (const FontSpec& f : s.fonts) {
        x += "<font>";
        if (f.bold) x += "<b/>";
        if (f.italic) x += "<i/>";
        // A plain underline is written as a bare <u/>, and a named style goes in its val
        // attribute.
        if (f.underline) x += f.underlineStyle.empty() ? "<u/>" : "<u val=\"" + XmlEscape(f.underlineStyle) + "\"/>";
        x += "<sz val=\"" + Num(f.size) + "\"/>";
        // The colour is kept as raw attribute text and goes into the element unescaped.
        if (!f.color.empty()) x += "<color " + f.color + "/>";
        x += "<name val=\"" + XmlEscape(f.name) + "\"/>";
        // A charset element is put in front of the kept effects only when they carry none of their
        // own, so a font never gets two.
        x += f.effects.find("<charset") == std::string::npos ? "<charset val=\"134\"/>" + f.effects : f.effects;
        x += "</font>";
    }
    x += "</fonts><fills count=\"" + std::to_string(s.fills.size()) + "\">";
    for (const std::string& f : s.fills) x += f;
    x += "</fills><borders count=\"" + std::to_string(s.borders.size()) + "\">";
    for (const BorderSpec& b : s.borders) {
        // An edge with no style is written as an empty element; a styled one without a kept colour
        // gets indexed="64".
        auto edge = [](const char* name, const std::string& style, const std::string& color) {
            return style.empty() ? "<" + std::string(name) + "/>"
                                 : "<" + std::string(name) + " style=\"" + XmlEscape(style) + "\"><color " + (color.empty() ? "indexed=\"64\"" : color) +
                                       "/></" + name + ">";
        };
        // The edges go in the order left, right, top, bottom, then the kept diagonal or an empty
        // one, after any attributes kept from the read border.
        x += "<border" + b.attributes + ">" + edge("left", b.left, b.leftColor) + edge("right", b.right, b.rightColor) + edge("top", b.top, b.topColor) +
             edge("bottom", b.bottom, b.bottomColor) + (b.diagonal.empty() ? "<diagonal/>" : b.diagonal) + "</border>";
    }
    x += "</borders>";
    // Without kept cell style formats a single default one is written, and each cell xf then
    // points at index 0 so that it stays in range.
    x += s.cellStyleXfs.empty() ? "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>" : s.cellStyleXfs;
    x += "<cellXfs count=\"" + std::to_string(s.xfs.size()) + "\">";
    for (const CellFormat& f : s.xfs) {
        x += "<xf numFmtId=\"" + std::to_string(f.numFmtId) + "\" fontId=\"" + std::to_string(f.fontId) + "\" fillId=\"" + std::to_string(f.fillId) +
             "\" borderId=\"" + std::to_string(f.borderId) + "\" xfId=\"" + std::to_string(s.cellStyleXfs.empty() ? 0 : f.xfId) + "\"";
        // An apply flag is set only when its id is nonzero, because index 0 is the default entry.
        // Fills get no flag here.
        if (f.numFmtId) x += " applyNumberFormat=\"1\"";
        if (f.fontId) x += " applyFont=\"1\"";
        if (f.borderId) x += " applyBorder=\"1\"";
        x += f.attributes;
        const bool alignment = !f.horizontal.empty() || !f.vertical.empty() || f.wrap || !f.alignmentExtra.empty();
        if (alignment) x += " applyAlignment=\"1\"";
        // An xf with neither alignment nor protection closes itself; otherwise the child elements
        // follow and the xf is closed explicitly.
        if (!alignment && f.protection.empty()) {
            x += "/>";
            continue;
        }
        x += ">";
        if (alignment) {
            x += "<alignment";
            if (!f.horizontal.empty()) x += " horizontal=\"" + XmlEscape(f.horizontal) + "\"";
            if (!f.vertical.empty()) x += " vertical=\"" + XmlEscape(f.vertical) + "\"";
            if (f.wrap) x += " wrapText=\"1\"";
            x += f.alignmentExtra + "/>";
        }
        x += f.protection + "</xf>";
    }
    x += "</cellXfs>";
    // The default Normal style is written only when the file had no cellStyles. The differential
    // formats, table styles, colours and extensions after it are kept markup written as read.
    x += s.cellStyles.empty() ? "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>" : s.cellStyles;
    x += s.differentialFormats + s.tableStyles + s.colors + s.extensions + "</styleSheet>\n";
    return x;
}

// Where the elements after the sheet data stand in a worksheet, as the file format orders them.
int AfterDataOrder(const std::string& name) {
    // Elements missing from this list get the last index, the place of extLst. The stable sort
    // then keeps them at the end, in the order they were read.
    static const char* const kOrder[] = {"sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState",
                                         "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting",
                                         "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter",
                                         "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags",
                                         "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
                                         "webPublishItems", "tableParts", "extLst"};
    for (std::size_t i = 0; i < std::size(kOrder); ++i)
        if (name == kOrder[i]) return static_cast<int>(i);
    return static_cast<int>(std::size(kOrder)) - 1;
}

// Returns the first kept element with that name, pointing into the sheet's own storage, or null
// when there is none.
const std::string* Kept(const Sheet& sh, const char* name) {
    for (const auto& e : sh.keptElements)
        if (e.first == name) return &e.second;
    return nullptr;
}

// Columns of their own, runs of equal ones as one span, and the wide ranges as read around them.
std::vector<ColumnSpan> ColumnSpans(const Sheet& sh) {
    // Collects every column that has a width, a style or kept attributes. Each column is listed
    // once, whichever map names it.
    std::map<int, std::string> columns;
    for (const auto& [c, w] : sh.columnWidths) columns[c];
    for (const auto& [c, s] : sh.columnStyles) columns[c];
    for (const auto& [c, a] : sh.columnAttributes) columns[c];
    for (auto& [c, attrs] : columns) {
        // A width is written for every listed column using the sheet's effective width, but
        // customWidth is written only when the width was set on the column itself.
        attrs = " width=\"" + Num(CharactersToStored(sh.ColumnWidth(c))) + "\"";
        if (sh.columnWidths.count(c)) attrs += " customWidth=\"1\"";
        if (sh.columnStyles.count(c)) attrs += " style=\"" + std::to_string(sh.columnStyles.at(c)) + "\"";
        if (auto a = sh.columnAttributes.find(c); a != sh.columnAttributes.end()) attrs += a->second;
    }
    std::vector<ColumnSpan> spans;
    for (const auto& [c, attrs] : columns) {
        // Neighbouring columns with the same attribute text grow the open span. For example,
        // columns 2, 3 and 4 with equal text become 2–4, and column 6 starts a new span.
        if (!spans.empty() && spans.back().max == c - 1 && spans.back().attributes == attrs) ++spans.back().max;
        else spans.push_back({c, c, attrs});
    }
    // Each wide range is cut around the single columns inside it. For example, 1–10 with columns 3
    // and 4 gives 1–2, then nothing between 3 and 4, then 5–10.
    for (const ColumnSpan& wide : sh.wideColumns) {
        int start = wide.min;
        for (auto it = columns.lower_bound(wide.min); start <= wide.max; ++it) {
            // A piece ends just before the next single column, or at the range's end when no
            // single column is left inside it.
            const int end = it == columns.end() || it->first > wide.max ? wide.max : it->first - 1;
            if (end >= start) spans.push_back({start, end, wide.attributes});
            // Stops once no single column remains within the range; a single column at the range's
            // last place pushes start past max and also ends the loop.
            if (it == columns.end() || it->first > wide.max) break;
            start = it->first + 1;
        }
    }
    // Sorted by first column, because the wide pieces are appended after the merged spans.
    std::sort(spans.begin(), spans.end(), [](const ColumnSpan& a, const ColumnSpan& b) { return a.min < b.min; });
    return spans;
}

void AppendColumns(std::string& x, const Sheet& sh) {
    const std::vector<ColumnSpan> spans = ColumnSpans(sh);
    // When there are no spans the cols element is left out entirely.
    if (spans.empty()) return;
    x += "<cols>";
    for (const ColumnSpan& span : spans) x += "<col min=\"" + std::to_string(span.min) + "\" max=\"" + std::to_string(span.max) + "\"" + span.attributes + "/>";
    x += "</cols>";
}

// The index of a string item in the shared strings, added when new.
int SharedStringIndex(const std::string& item, std::map<std::string, int>& sstIndex, std::vector<std::string>& sst) {
    auto it = sstIndex.find(item);
    if (it == sstIndex.end()) {
        it = sstIndex.emplace(item, static_cast<int>(sst.size())).first;
        sst.push_back(item);
    }
    return it->second;
}

void AppendCell(std::string& x, const Sheet& sh, int r, int column, const Cell& cell, std::map<std::string, int>& sstIndex, std::vector<std::string>& sst) {
    // The reference joins the column letters and the row, for example C7.
    x += "<c r=\"" + ColumnLetters(column) + std::to_string(r) + "\"";
    if (cell.style) x += " s=\"" + std::to_string(cell.style) + "\"";
    // A formula is written back while its text holds, its result too when the file had
    // one; one without a result is calculated by the reader.
    const bool formula = !sh.formulasShifted && (!cell.Formula().empty() || !cell.FormulaAttrs().empty());
    std::string f = formula ? "<f" + cell.FormulaAttrs() + ">" + XmlEscape(cell.Formula()) + "</f>" : "";
    // A formula with attributes but no text is written as a self-closing f element.
    if (formula && cell.Formula().empty()) f = "<f" + cell.FormulaAttrs() + "/>";
    switch (cell.type) {
    case Cell::Blank: x += ">" + f + "</c>"; break;
    case Cell::Number: x += ">" + f + "<v>" + Num(cell.number) + "</v></c>"; break;
    // Any nonzero number is written as a true boolean (1).
    case Cell::Boolean: x += " t=\"b\">" + f + "<v>" + (cell.number != 0 ? "1" : "0") + "</v></c>"; break;
    case Cell::Error: x += " t=\"e\">" + f + "<v>" + XmlEscape(cell.text) + "</v></c>"; break;
    case Cell::String:
        if (formula) {
            // Blanks at either end are the text's own: without the mark other readers drop them.
            const bool blankEnds = !cell.text.empty() && (std::isspace(static_cast<unsigned char>(cell.text.front())) ||
                                                          std::isspace(static_cast<unsigned char>(cell.text.back())));
            // A formula's string result is stored inline as t="str", not in the shared strings.
            x += " t=\"str\">" + f + (blankEnds ? "<v xml:space=\"preserve\">" : "<v>") + XmlEscape(EncodeEscapes(cell.text)) + "</v></c>";
        } else {
            // A string item's content: its runs as read, or the text.
            const std::string item = !cell.Rich().empty() ? cell.Rich() : "<t xml:space=\"preserve\">" + XmlEscape(EncodeEscapes(cell.text)) + "</t>";
            // Plain strings go to the shared table, and the cell holds only the item's index.
            x += " t=\"s\"><v>" + std::to_string(SharedStringIndex(item, sstIndex, sst)) + "</v></c>";
        }
        break;
    }
}

void AppendSheetData(std::string& x, const Sheet& sh, std::map<std::string, int>& sstIndex, std::vector<std::string>& sst) {
    x += "<sheetData>";
    // A row is written if it has a cell, a custom height or kept attributes, so a row with only a
    // height comes out as an empty row element. The map keeps rows in ascending order.
    std::map<int, int> rows;
    for (const auto& [pos, cell] : sh.cells) rows[pos.first] = 1;
    for (const auto& [r, h] : sh.rowHeights) rows[r] = 1;
    for (const auto& [r, a] : sh.rowAttributes) rows[r] = 1;
    // Cells are ordered by (row, column), so one iterator moves forward through them alongside the
    // rows. Each cell is visited once, and the cells come out in column order.
    auto cellIt = sh.cells.begin();
    for (const auto& [r, unused] : rows) {
        x += "<row r=\"" + std::to_string(r) + "\"";
        // A height is always marked customHeight, since only heights set on the row itself are in
        // this map.
        if (sh.rowHeights.count(r)) x += " ht=\"" + Num(sh.rowHeights.at(r)) + "\" customHeight=\"1\"";
        if (auto a = sh.rowAttributes.find(r); a != sh.rowAttributes.end()) x += a->second;
        x += ">";
        while (cellIt != sh.cells.end() && cellIt->first.first < r) ++cellIt;
        for (; cellIt != sh.cells.end() && cellIt->first.first == r; ++cellIt) AppendCell(x, sh, r, cellIt->first.second, cellIt->second, sstIndex, sst);
        x += "</row>";
    }
    x += "</sheetData>";
}

// The kept elements and ours, in the format's order (stable for equal places).
void AppendAfterData(std::string& x, const Sheet& sh) {
    std::vector<std::pair<int, std::string>> after;
    // sheetPr and sheetViews are left out here because SheetXml writes them before the dimension.
    for (const auto& [name, xml] : sh.keptElements)
        if (name != "sheetPr" && name != "sheetViews") after.emplace_back(AfterDataOrder(name), xml);
    if (!sh.merges.empty()) {
        std::string m = "<mergeCells count=\"" + std::to_string(sh.merges.size()) + "\">";
        for (const Area& a : sh.merges)
            m += "<mergeCell ref=\"" + ColumnLetters(a.c1) + std::to_string(a.r1) + ":" + ColumnLetters(a.c2) + std::to_string(a.r2) + "\"/>";
        after.emplace_back(AfterDataOrder("mergeCells"), m + "</mergeCells>");
    }
    // Default page margins are added only when the sheet kept none.
    if (!Kept(sh, "pageMargins"))
        after.emplace_back(AfterDataOrder("pageMargins"), "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>");
    // The stable sort keeps the read order among elements that share a place.
    std::stable_sort(after.begin(), after.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, xml] : after) x += xml;
}

std::string SheetXml(const Sheet& sh, const Vocabulary& v, std::map<std::string, int>& sstIndex, std::vector<std::string>& sst) {
    // Builds a worksheet in the order sheetPr, dimension, sheetViews, sheetFormatPr, cols,
    // sheetData, then the trailing elements. The shared-string table it gets is shared by every
    // sheet of the save.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<worksheet xmlns=\"" + v.main + "\" xmlns:r=\"" + v.relationships + "\"" + sh.rootAttributes + ">";
    const Area used = sh.Used();
    if (const std::string* pr = Kept(sh, "sheetPr")) x += *pr;
    // The dimension is the used area, for example A1:D20.
    x += "<dimension ref=\"" + ColumnLetters(used.c1) + std::to_string(used.r1) + ":" + ColumnLetters(used.c2) + std::to_string(used.r2) + "\"/>";
    if (const std::string* views = Kept(sh, "sheetViews")) x += *views;
    // The default column width goes through the same padding as the column widths.
    x += "<sheetFormatPr defaultRowHeight=\"" + Num(sh.defaultRowHeight) + "\" defaultColWidth=\"" + Num(CharactersToStored(sh.defaultColumnWidth)) + "\"" +
         sh.formatAttributes + "/>";
    AppendColumns(x, sh);
    AppendSheetData(x, sh, sstIndex, sst);
    AppendAfterData(x, sh);
    x += "</worksheet>\n";
    return x;
}

}  // namespace

namespace {

// Where an element of workbook.xml stands, as the file format orders them; -1 for others.
int WorkbookOrder(const std::string& name) {
    // Returns -1 for any name not in this list; KeptWorkbookElements then ranks such an element
    // with the one before it.
    static const char* const kOrder[] = {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
                                         "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches",
                                         "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};
    for (std::size_t i = 0; i < std::size(kOrder); ++i)
        if (name == kOrder[i]) return static_cast<int>(i);
    return -1;
}

const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string LowerExtension(const std::string& nativePath) {
    // Takes everything from the last dot or slash. For example, C:/a/Book.XLTX gives .xltx, a name
    // ending in a folder gives a slash-led text, and a path with neither gives an empty text.
    std::string ext = nativePath.substr(nativePath.find_last_of("./") == std::string::npos ? nativePath.size() : nativePath.find_last_of("./"));
    // Lower-cased so that the template test ignores letter case.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A part's target as the workbook part's relationships name it.
std::string RelativeTarget(const std::string& folder, const std::string& part) { return part.rfind(folder, 0) == 0 ? part.substr(folder.size()) : "/" + part; }

// The workbook part's relationships but those to the parts written anew here.
std::string KeptRelationships(const Package& pkg, const std::string& wbRelsName) {
    // If the relationships part is missing or does not parse, nothing is kept.
    std::string keptRels;
    auto it = pkg.find(wbRelsName);
    if (it == pkg.end()) return keptRels;
    std::string ignored;
    if (XmlDocPtr doc = ParseXml(it->second, wbRelsName, ignored)) {
        for (xmlNode* r : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Relationship")) {
            const std::string type = Attr(r, "Type");
            // Relationships to worksheets, styles, shared strings and the calculation chain are
            // dropped. Save writes fresh ones for the first three and writes none for the
            // calculation chain.
            if (type.ends_with("/worksheet") || type.ends_with("/styles") || type.ends_with("/sharedStrings") || type.ends_with("/calcChain")) continue;
            // Each kept relationship is rebuilt from its Id, Type and Target, plus TargetMode when
            // present.
            keptRels += "<Relationship Id=\"" + XmlEscape(Attr(r, "Id")) + "\" Type=\"" + XmlEscape(type) + "\" Target=\"" + XmlEscape(Attr(r, "Target")) + "\"" +
                        (HasAttr(r, "TargetMode") ? " TargetMode=\"" + XmlEscape(Attr(r, "TargetMode")) + "\"" : std::string()) + "/>";
        }
    }
    return keptRels;
}

// Each sheet's part: the one it was read from, or a free name for a new sheet (or a copy).
std::vector<std::string> WorksheetPartNames(const Workbook& wb, const Package& pkg, const std::string& folder) {
    // A sheet keeps its read part unless that name is empty or an earlier sheet has already
    // claimed it, as with a copy.
    std::vector<std::string> partNames;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        std::string name = wb.sheets[i]->partName;
        const bool taken = name.empty() || std::find(partNames.begin(), partNames.end(), name) != partNames.end();
        // Takes the first sheetK.xml that is neither in the package nor chosen already. For
        // example, with sheet1 and sheet2 present a new sheet gets sheet3.
        for (int k = 1; taken; ++k) {
            name = folder + "worksheets/sheet" + std::to_string(k) + ".xml";
            if (!pkg.count(name) && std::find(partNames.begin(), partNames.end(), name) == partNames.end()) break;
        }
        partNames.push_back(name);
    }
    return partNames;
}

// The kept elements of workbook.xml around the sheet list: before it, between it and the
// names, after the names.
struct KeptAround {
    std::string before, middle, after;
};

// The file's elements around the sheets and names stay as they were, in the format's order;
// the views only while the sheets are the ones they were written for.
KeptAround KeptWorkbookElements(const Workbook& wb) {
    // Gathers the kept workbook elements, fills in what must exist, and ranks each element by the
    // format's order.
    std::vector<std::pair<std::string, std::string>> kept;
    bool keptProperties = false;
    for (const auto& e : wb.keptElements) {
        // Views are dropped once the number of sheets differs from the number read, since their
        // tab indices may no longer fit.
        if (e.first == "bookViews" && wb.sheets.size() != wb.sheetsRead) continue;
        keptProperties = keptProperties || e.first == "workbookPr";
        kept.push_back(e);
    }
    // When the file kept no workbookPr, one is added only to carry the 1904 date system.
    if (!keptProperties && wb.date1904) kept.emplace_back("workbookPr", "<workbookPr date1904=\"1\"/>");
    // A default view is added whenever none is kept.
    if (std::none_of(kept.begin(), kept.end(), [](const auto& e) { return e.first == "bookViews"; }))
        kept.emplace_back("bookViews", "<bookViews><workbookView activeTab=\"0\"/></bookViews>");
    std::vector<std::pair<int, std::string>> ordered;
    int rank = 0;
    for (const auto& [name, xml] : kept) {
        // Elements the order does not name stay beside the one before them.
        if (const int r = WorkbookOrder(name); r >= 0) rank = r;
        ordered.emplace_back(rank, xml);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    KeptAround around;
    // Ranks before sheets go in front of the sheet list; ranks before definedNames go between the
    // list and the names; the rest go after the names.
    for (const auto& [r, xml] : ordered) (r < WorkbookOrder("sheets") ? around.before : r < WorkbookOrder("definedNames") ? around.middle : around.after) += xml;
    return around;
}

// The sheet list, the relationships to the worksheets and the defined names, built together:
// a sheet's names refer to the file's place of the sheet, chart sheets included.
struct SheetListing {
    // at is the running position in the full sheet list, counting worksheets and other sheets
    // together. Each sheetId is at + 1 and each localSheetId is at.
    std::string sheets, relationships, names;
    std::size_t at = 0;
};

void ListOtherSheetsAt(SheetListing& list, const std::vector<OtherSheet>& others, std::size_t worksheet, std::size_t worksheets) {
    for (const OtherSheet& other : others) {
        // A sheet's position is clamped to the worksheet count, so positions past the last
        // worksheet are listed at the end. For example, with two worksheets a chart at position 1
        // goes between them, and one at position 5 goes after both.
        if (std::min(other.position, worksheets) != worksheet) continue;
        list.sheets += "<sheet name=\"" + XmlEscape(other.name) + "\" sheetId=\"" + std::to_string(list.at + 1) + "\"" +
                       (other.state.empty() ? std::string() : " state=\"" + XmlEscape(other.state) + "\"") + " r:id=\"" + XmlEscape(other.relationshipId) + "\"/>";
        // The local names of other sheets use the same list position as their sheet entry.
        for (const DefinedName& d : other.localNames)
            list.names += "<definedName name=\"" + XmlEscape(d.name) + "\" localSheetId=\"" + std::to_string(list.at) + "\"" + d.attributes + ">" + XmlEscape(d.formula) + "</definedName>";
        ++list.at;
    }
}

void ListWorksheet(SheetListing& list, const Sheet& sh, std::size_t i, const std::string& ns, const std::string& target) {
    // The relationship id follows the worksheet index i; the sheetId follows the overall position,
    // which is larger once other sheets come before it.
    const std::string id = std::to_string(i + 1);
    list.sheets += "<sheet name=\"" + XmlEscape(sh.name) + "\" sheetId=\"" + std::to_string(list.at + 1) + "\"" +
                   (sh.state.empty() ? std::string() : " state=\"" + XmlEscape(sh.state) + "\"") + " r:id=\"qvSheet" + id + "\"/>";
    list.relationships += "<Relationship Id=\"qvSheet" + id + "\" Type=\"" + ns + "worksheet\" Target=\"" + XmlEscape(target) + "\"/>";
    std::string titles;
    if (!sh.printTitleColumns.empty()) titles += QuoteSheet(sh.name) + "!" + sh.printTitleColumns;
    // Column titles come first, then row titles after a comma, each led by the quoted sheet name.
    // For example, with $A:$B and $1:$2 on sheet Data this gives 'Data'!$A:$B,'Data'!$1:$2.
    if (!sh.printTitleRows.empty()) titles += (titles.empty() ? "" : ",") + QuoteSheet(sh.name) + "!" + sh.printTitleRows;
    // The position is read before Save advances list.at, so the names match this sheet's entry.
    const std::string local = " localSheetId=\"" + std::to_string(list.at) + "\"";
    if (!titles.empty()) list.names += "<definedName name=\"_xlnm.Print_Titles\"" + local + ">" + XmlEscape(titles) + "</definedName>";
    for (const DefinedName& d : sh.localNames)
        list.names += "<definedName name=\"" + XmlEscape(d.name) + "\"" + local + d.attributes + ">" + XmlEscape(d.formula) + "</definedName>";
}

std::string SharedStringsXml(const Vocabulary& vocabulary, const std::vector<std::string>& sst) {
    // count and uniqueCount both give the number of distinct items, because references are not
    // tallied.
    std::string sstXml = std::string(kXmlDeclaration) + "<sst xmlns=\"" + vocabulary.main + "\" count=\"" + std::to_string(sst.size()) +
                         "\" uniqueCount=\"" + std::to_string(sst.size()) + "\">";
    // Items are already markup (runs or a t element), so they go in unescaped.
    for (const std::string& item : sst) sstXml += "<si>" + item + "</si>";
    sstXml += "</sst>\n";
    return sstXml;
}

// Content types: the file's defaults, its overrides for parts still there, and ours.
std::string ContentTypesXml(const Package& read, const Package& written, const std::map<std::string, std::string>& ours) {
    // Starts from the two defaults every package needs. The file's own defaults then replace or
    // add to them.
    std::map<std::string, std::string> overrides, defaults{{"rels", "application/vnd.openxmlformats-package.relationships+xml"}, {"xml", "application/xml"}};
    if (auto it = read.find("[Content_Types].xml"); it != read.end()) {
        std::string ignored;
        if (XmlDocPtr doc = ParseXml(it->second, "[Content_Types].xml", ignored)) {
            for (xmlNode* d : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Default")) defaults[Attr(d, "Extension")] = Attr(d, "ContentType");
            for (xmlNode* o : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Override")) {
                std::string part = Attr(o, "PartName");
                // Part names lose their leading slash so they match package keys; the slash is put
                // back when writing.
                if (!part.empty() && part[0] == '/') part.erase(0, 1);
                // An override is kept only for a part still in the written package, so parts that
                // were removed lose their types.
                if (written.count(part)) overrides[part] = Attr(o, "ContentType");
            }
        }
    }
    // The types for the parts written here take precedence over the file's.
    for (const auto& [part, type] : ours) overrides[part] = type;
    std::string types = std::string(kXmlDeclaration) + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    // Both maps are written in key order.
    for (const auto& [extension, type] : defaults) types += "<Default Extension=\"" + XmlEscape(extension) + "\" ContentType=\"" + XmlEscape(type) + "\"/>";
    for (const auto& [part, type] : overrides) types += "<Override PartName=\"/" + XmlEscape(part) + "\" ContentType=\"" + XmlEscape(type) + "\"/>";
    types += "</Types>\n";
    return types;
}

}  // namespace

// Builds the whole package in memory and then writes it. The worksheets must be built before the
// shared strings and the workbook, because they fill the string table and the sheet listing. The
// content types come last, once the final set of parts is known.
bool Workbook::Save(const std::string& nativePath, std::string& error) const {
    const Vocabulary vocabulary = VocabularyOf(strict);
    // Relationship types are this namespace followed by a name, for example
    // …/relationships/worksheet.
    const std::string ns = vocabulary.relationships + "/";
    const std::string typePrefix = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    // A template file keeps a template's content type, so that opening it makes a new workbook.
    const std::string mainType = typePrefix + (LowerExtension(nativePath) == ".xltx" ? "template.main+xml" : "sheet.main+xml");
    // The folder of the main part, including its slash; for example, xl/workbook.xml gives xl/.
    const std::string folder = mainPart.substr(0, mainPart.rfind('/') + 1);

    // The file's parts stay, but for those written anew here.
    Package pkg(package.begin(), package.end());
    // For xl/workbook.xml this is xl/_rels/workbook.xml.rels.
    const std::string wbRelsName = folder + "_rels/" + mainPart.substr(folder.size()) + ".rels";
    // The relationships are read from the copy before the replaced parts are erased, so they can
    // be read even if their part is among those erased.
    const std::string keptRels = KeptRelationships(pkg, wbRelsName);
    for (const std::string& part : replacedParts) pkg.erase(part);
    const std::size_t n = sheets.size();
    const std::vector<std::string> partNames = WorksheetPartNames(*this, pkg, folder);
    const KeptAround around = KeptWorkbookElements(*this);

    SheetListing list;
    // Workbook-wide names go first, ahead of every sheet's local names.
    for (const DefinedName& d : globalNames)
        list.names += "<definedName name=\"" + XmlEscape(d.name) + "\"" + d.attributes + ">" + XmlEscape(d.formula) + "</definedName>";
    std::map<std::string, int> sstIndex;
    std::vector<std::string> sst;
    // list.at advances once per worksheet here and once per other sheet inside ListOtherSheetsAt,
    // so the positions count both kinds.
    for (std::size_t i = 0; i < n; ++i, ++list.at) {
        ListOtherSheetsAt(list, otherSheets, i, n);
        ListWorksheet(list, *sheets[i], i, ns, RelativeTarget(folder, partNames[i]));
        // The string table is shared by all sheets, so shared-string indices are unique across the
        // workbook.
        pkg[partNames[i]] = SheetXml(*sheets[i], vocabulary, sstIndex, sst);
    }
    // Lists the other sheets placed after the last worksheet.
    ListOtherSheetsAt(list, otherSheets, n, n);

    std::string wbXml = std::string(kXmlDeclaration) + "<workbook xmlns=\"" + vocabulary.main + "\" xmlns:r=\"" + vocabulary.relationships + "\"" +
                        rootAttributes + (strict ? " conformance=\"strict\"" : "") + ">";
    wbXml += around.before + "<sheets>" + list.sheets + "</sheets>" + around.middle;
    // The definedNames element is left out when there are no names.
    if (!list.names.empty()) wbXml += "<definedNames>" + list.names + "</definedNames>";
    wbXml += around.after + "</workbook>\n";
    const std::string stylesPart = folder + "styles.xml", stringsPart = folder + "sharedStrings.xml";
    std::string wbRels = std::string(kXmlDeclaration) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + keptRels +
                         list.relationships;
    // The styles and strings relationships use fixed ids, after the kept and worksheet ones.
    wbRels += "<Relationship Id=\"qvStyles\" Type=\"" + ns + "styles\" Target=\"" + RelativeTarget(folder, stylesPart) + "\"/>";
    wbRels += "<Relationship Id=\"qvStrings\" Type=\"" + ns + "sharedStrings\" Target=\"" + RelativeTarget(folder, stringsPart) + "\"/>";
    wbRels += "</Relationships>\n";
    // The package root relationships are written only for a new workbook or when the file had
    // none; otherwise the file's own are kept.
    if (!pkg.count("_rels/.rels") || package.empty())
        pkg["_rels/.rels"] = std::string(kXmlDeclaration) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" Type=\"" + ns + "officeDocument\" Target=\"" + mainPart + "\"/></Relationships>\n";
    pkg[mainPart] = wbXml;
    pkg[wbRelsName] = wbRels;
    pkg[stylesPart] = StylesXml(styles, vocabulary);
    pkg[stringsPart] = SharedStringsXml(vocabulary, sst);

    // Parts written here get their own content types: the main part, styles, shared strings and
    // every worksheet.
    std::map<std::string, std::string> ours{{mainPart, mainType}, {stylesPart, typePrefix + "styles+xml"}, {stringsPart, typePrefix + "sharedStrings+xml"}};
    for (const std::string& part : partNames) ours[part] = typePrefix + "worksheet+xml";
    // Compares against the final package, so overrides for erased parts are dropped and new parts
    // are covered.
    std::string types = ContentTypesXml(package, pkg, ours);
    pkg["[Content_Types].xml"] = std::move(types);
    return WritePackage(nativePath, pkg, error);
}

}  // namespace qv::office
