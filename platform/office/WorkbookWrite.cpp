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
    if (characters <= 0) return 0;
    return std::floor((characters * 7 + 5) / 7 * 256) / 256;
}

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
Vocabulary VocabularyOf(bool strict) {
    if (strict) return {kStrictSpreadsheetNamespace, "http://purl.oclc.org/ooxml/officeDocument/relationships"};
    return {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"};
}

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
        if (f.underline) x += f.underlineStyle.empty() ? "<u/>" : "<u val=\"" + XmlEscape(f.underlineStyle) + "\"/>";
        x += "<sz val=\"" + Num(f.size) + "\"/>";
        if (!f.color.empty()) x += "<color " + f.color + "/>";
        x += "<name val=\"" + XmlEscape(f.name) + "\"/>";
        x += f.effects.find("<charset") == std::string::npos ? "<charset val=\"134\"/>" + f.effects : f.effects;
        x += "</font>";
    }
    x += "</fonts><fills count=\"" + std::to_string(s.fills.size()) + "\">";
    for (const std::string& f : s.fills) x += f;
    x += "</fills><borders count=\"" + std::to_string(s.borders.size()) + "\">";
    for (const BorderSpec& b : s.borders) {
        auto edge = [](const char* name, const std::string& style, const std::string& color) {
            return style.empty() ? "<" + std::string(name) + "/>"
                                 : "<" + std::string(name) + " style=\"" + XmlEscape(style) + "\"><color " + (color.empty() ? "indexed=\"64\"" : color) +
                                       "/></" + name + ">";
        };
        x += "<border" + b.attributes + ">" + edge("left", b.left, b.leftColor) + edge("right", b.right, b.rightColor) + edge("top", b.top, b.topColor) +
             edge("bottom", b.bottom, b.bottomColor) + (b.diagonal.empty() ? "<diagonal/>" : b.diagonal) + "</border>";
    }
    x += "</borders>";
    x += s.cellStyleXfs.empty() ? "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>" : s.cellStyleXfs;
    x += "<cellXfs count=\"" + std::to_string(s.xfs.size()) + "\">";
    for (const CellFormat& f : s.xfs) {
        x += "<xf numFmtId=\"" + std::to_string(f.numFmtId) + "\" fontId=\"" + std::to_string(f.fontId) + "\" fillId=\"" + std::to_string(f.fillId) +
             "\" borderId=\"" + std::to_string(f.borderId) + "\" xfId=\"" + std::to_string(s.cellStyleXfs.empty() ? 0 : f.xfId) + "\"";
        if (f.numFmtId) x += " applyNumberFormat=\"1\"";
        if (f.fontId) x += " applyFont=\"1\"";
        if (f.borderId) x += " applyBorder=\"1\"";
        x += f.attributes;
        const bool alignment = !f.horizontal.empty() || !f.vertical.empty() || f.wrap || !f.alignmentExtra.empty();
        if (alignment) x += " applyAlignment=\"1\"";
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
    x += s.cellStyles.empty() ? "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>" : s.cellStyles;
    x += s.differentialFormats + s.tableStyles + s.colors + s.extensions + "</styleSheet>\n";
    return x;
}

// Where the elements after the sheet data stand in a worksheet, as the file format orders them.
int AfterDataOrder(const std::string& name) {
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

const std::string* Kept(const Sheet& sh, const char* name) {
    for (const auto& e : sh.keptElements)
        if (e.first == name) return &e.second;
    return nullptr;
}

std::string SheetXml(const Sheet& sh, const Vocabulary& v, std::map<std::string, int>& sstIndex, std::vector<std::string>& sst) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<worksheet xmlns=\"" + v.main + "\" xmlns:r=\"" + v.relationships + "\"" + sh.rootAttributes + ">";
    const Area used = sh.Used();
    if (const std::string* pr = Kept(sh, "sheetPr")) x += *pr;
    x += "<dimension ref=\"" + ColumnLetters(used.c1) + std::to_string(used.r1) + ":" + ColumnLetters(used.c2) + std::to_string(used.r2) + "\"/>";
    if (const std::string* views = Kept(sh, "sheetViews")) x += *views;
    x += "<sheetFormatPr defaultRowHeight=\"" + Num(sh.defaultRowHeight) + "\" defaultColWidth=\"" + Num(CharactersToStored(sh.defaultColumnWidth)) + "\"" +
         sh.formatAttributes + "/>";
    // Columns of their own, runs of equal ones as one element, and the wide ranges as read
    // around them.
    std::map<int, std::string> columns;
    for (const auto& [c, w] : sh.columnWidths) columns[c];
    for (const auto& [c, s] : sh.columnStyles) columns[c];
    for (const auto& [c, a] : sh.columnAttributes) columns[c];
    for (auto& [c, attrs] : columns) {
        attrs = " width=\"" + Num(CharactersToStored(sh.ColumnWidth(c))) + "\"";
        if (sh.columnWidths.count(c)) attrs += " customWidth=\"1\"";
        if (sh.columnStyles.count(c)) attrs += " style=\"" + std::to_string(sh.columnStyles.at(c)) + "\"";
        if (auto a = sh.columnAttributes.find(c); a != sh.columnAttributes.end()) attrs += a->second;
    }
    std::vector<ColumnSpan> spans;
    for (const auto& [c, attrs] : columns) {
        if (!spans.empty() && spans.back().max == c - 1 && spans.back().attributes == attrs) ++spans.back().max;
        else spans.push_back({c, c, attrs});
    }
    for (const ColumnSpan& wide : sh.wideColumns) {
        int start = wide.min;
        for (auto it = columns.lower_bound(wide.min); start <= wide.max; ++it) {
            const int end = it == columns.end() || it->first > wide.max ? wide.max : it->first - 1;
            if (end >= start) spans.push_back({start, end, wide.attributes});
            if (it == columns.end() || it->first > wide.max) break;
            start = it->first + 1;
        }
    }
    std::sort(spans.begin(), spans.end(), [](const ColumnSpan& a, const ColumnSpan& b) { return a.min < b.min; });
    if (!spans.empty()) {
        x += "<cols>";
        for (const ColumnSpan& span : spans) x += "<col min=\"" + std::to_string(span.min) + "\" max=\"" + std::to_string(span.max) + "\"" + span.attributes + "/>";
        x += "</cols>";
    }
    x += "<sheetData>";
    std::map<int, int> rows;
    for (const auto& [pos, cell] : sh.cells) rows[pos.first] = 1;
    for (const auto& [r, h] : sh.rowHeights) rows[r] = 1;
    for (const auto& [r, a] : sh.rowAttributes) rows[r] = 1;
    auto cellIt = sh.cells.begin();
    for (const auto& [r, unused] : rows) {
        x += "<row r=\"" + std::to_string(r) + "\"";
        if (sh.rowHeights.count(r)) x += " ht=\"" + Num(sh.rowHeights.at(r)) + "\" customHeight=\"1\"";
        if (auto a = sh.rowAttributes.find(r); a != sh.rowAttributes.end()) x += a->second;
        x += ">";
        while (cellIt != sh.cells.end() && cellIt->first.first < r) ++cellIt;
        for (; cellIt != sh.cells.end() && cellIt->first.first == r; ++cellIt) {
            const Cell& cell = cellIt->second;
            x += "<c r=\"" + ColumnLetters(cellIt->first.second) + std::to_string(r) + "\"";
            if (cell.style) x += " s=\"" + std::to_string(cell.style) + "\"";
            // A formula is written back while its text holds, its result too when the file had
            // one; one without a result is calculated by the reader.
            const bool formula = !sh.formulasShifted && (!cell.Formula().empty() || !cell.FormulaAttrs().empty());
            std::string f = formula ? "<f" + cell.FormulaAttrs() + ">" + XmlEscape(cell.Formula()) + "</f>" : "";
            if (formula && cell.Formula().empty()) f = "<f" + cell.FormulaAttrs() + "/>";
            switch (cell.type) {
            case Cell::Blank: x += ">" + f + "</c>"; break;
            case Cell::Number: x += ">" + f + "<v>" + Num(cell.number) + "</v></c>"; break;
            case Cell::Boolean: x += " t=\"b\">" + f + "<v>" + (cell.number != 0 ? "1" : "0") + "</v></c>"; break;
            case Cell::Error: x += " t=\"e\">" + f + "<v>" + XmlEscape(cell.text) + "</v></c>"; break;
            case Cell::String:
                if (formula) {
                    // Blanks at either end are the text's own: without the mark other readers drop them.
                    const bool blankEnds = !cell.text.empty() && (std::isspace(static_cast<unsigned char>(cell.text.front())) ||
                                                                  std::isspace(static_cast<unsigned char>(cell.text.back())));
                    x += " t=\"str\">" + f + (blankEnds ? "<v xml:space=\"preserve\">" : "<v>") + XmlEscape(EncodeEscapes(cell.text)) + "</v></c>";
                } else {
                    // A string item's content: its runs as read, or the text.
                    const std::string item = !cell.Rich().empty() ? cell.Rich() : "<t xml:space=\"preserve\">" + XmlEscape(EncodeEscapes(cell.text)) + "</t>";
                    auto it = sstIndex.find(item);
                    if (it == sstIndex.end()) {
                        it = sstIndex.emplace(item, static_cast<int>(sst.size())).first;
                        sst.push_back(item);
                    }
                    x += " t=\"s\"><v>" + std::to_string(it->second) + "</v></c>";
                }
                break;
            }
        }
        x += "</row>";
    }
    x += "</sheetData>";
    // The kept elements and ours, in the format's order (stable for equal places).
    std::vector<std::pair<int, std::string>> after;
    for (const auto& [name, xml] : sh.keptElements)
        if (name != "sheetPr" && name != "sheetViews") after.emplace_back(AfterDataOrder(name), xml);
    if (!sh.merges.empty()) {
        std::string m = "<mergeCells count=\"" + std::to_string(sh.merges.size()) + "\">";
        for (const Area& a : sh.merges)
            m += "<mergeCell ref=\"" + ColumnLetters(a.c1) + std::to_string(a.r1) + ":" + ColumnLetters(a.c2) + std::to_string(a.r2) + "\"/>";
        after.emplace_back(AfterDataOrder("mergeCells"), m + "</mergeCells>");
    }
    if (!Kept(sh, "pageMargins"))
        after.emplace_back(AfterDataOrder("pageMargins"), "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>");
    std::stable_sort(after.begin(), after.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, xml] : after) x += xml;
    x += "</worksheet>\n";
    return x;
}

}  // namespace

namespace {

// Where an element of workbook.xml stands, as the file format orders them; -1 for others.
int WorkbookOrder(const std::string& name) {
    static const char* const kOrder[] = {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
                                         "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches",
                                         "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};
    for (std::size_t i = 0; i < std::size(kOrder); ++i)
        if (name == kOrder[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool Workbook::Save(const std::string& nativePath, std::string& error) const {
    // A template file keeps a template's content type, so that opening it makes a new workbook.
    std::string ext = nativePath.substr(nativePath.find_last_of("./") == std::string::npos ? nativePath.size() : nativePath.find_last_of("./"));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Vocabulary vocabulary = VocabularyOf(strict);
    const std::string ns = vocabulary.relationships + "/";
    const std::string typePrefix = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    const std::string mainType = typePrefix + (ext == ".xltx" ? "template.main+xml" : "sheet.main+xml");
    const std::string folder = mainPart.substr(0, mainPart.rfind('/') + 1);
    auto target = [&](const std::string& part) { return part.rfind(folder, 0) == 0 ? part.substr(folder.size()) : "/" + part; };

    // The file's parts stay, but for those written anew here.
    Package pkg(package.begin(), package.end());
    const std::string wbRelsName = folder + "_rels/" + mainPart.substr(folder.size()) + ".rels";
    std::string keptRels;
    if (auto it = pkg.find(wbRelsName); it != pkg.end()) {
        std::string ignored;
        if (XmlDocPtr doc = ParseXml(it->second, wbRelsName, ignored)) {
            for (xmlNode* r : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Relationship")) {
                const std::string type = Attr(r, "Type");
                if (type.ends_with("/worksheet") || type.ends_with("/styles") || type.ends_with("/sharedStrings") || type.ends_with("/calcChain")) continue;
                keptRels += "<Relationship Id=\"" + XmlEscape(Attr(r, "Id")) + "\" Type=\"" + XmlEscape(type) + "\" Target=\"" + XmlEscape(Attr(r, "Target")) + "\"" +
                            (HasAttr(r, "TargetMode") ? " TargetMode=\"" + XmlEscape(Attr(r, "TargetMode")) + "\"" : std::string()) + "/>";
            }
        }
    }
    for (const std::string& part : replacedParts) pkg.erase(part);

    const std::size_t n = sheets.size();
    std::vector<std::string> partNames;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name = sheets[i]->partName;
        const bool taken = name.empty() || std::find(partNames.begin(), partNames.end(), name) != partNames.end();
        for (int k = 1; taken; ++k) {
            name = folder + "worksheets/sheet" + std::to_string(k) + ".xml";
            if (!pkg.count(name) && std::find(partNames.begin(), partNames.end(), name) == partNames.end()) break;
        }
        partNames.push_back(name);
    }

    // The file's elements around the sheets and names stay as they were, in the format's order;
    // the views only while the sheets are the ones they were written for.
    std::vector<std::pair<std::string, std::string>> kept;
    bool keptProperties = false;
    for (const auto& e : keptElements) {
        if (e.first == "bookViews" && sheets.size() != sheetsRead) continue;
        keptProperties = keptProperties || e.first == "workbookPr";
        kept.push_back(e);
    }
    if (!keptProperties && date1904) kept.emplace_back("workbookPr", "<workbookPr date1904=\"1\"/>");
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
    std::string before, middle, after;  // around the sheets, between them and the names, after the names
    for (const auto& [r, xml] : ordered) (r < WorkbookOrder("sheets") ? before : r < WorkbookOrder("definedNames") ? middle : after) += xml;
    std::string wbXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<workbook xmlns=\"" + vocabulary.main + "\" xmlns:r=\"" + vocabulary.relationships + "\"" + rootAttributes +
                        (strict ? " conformance=\"strict\"" : "") + ">";
    wbXml += before + "<sheets>";
    std::string wbRels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + keptRels;
    std::string defined;
    for (const DefinedName& d : globalNames)
        defined += "<definedName name=\"" + XmlEscape(d.name) + "\"" + d.attributes + ">" + XmlEscape(d.formula) + "</definedName>";
    std::map<std::string, int> sstIndex;
    std::vector<std::string> sst;
    // The file's place of each sheet (chart sheets included), which names of a sheet refer to.
    std::size_t at = 0;
    auto otherSheetsBefore = [&](std::size_t worksheet) {
        for (const OtherSheet& other : otherSheets) {
            if (std::min(other.position, n) != worksheet) continue;
            wbXml += "<sheet name=\"" + XmlEscape(other.name) + "\" sheetId=\"" + std::to_string(at + 1) + "\"" +
                     (other.state.empty() ? std::string() : " state=\"" + XmlEscape(other.state) + "\"") + " r:id=\"" + XmlEscape(other.relationshipId) + "\"/>";
            for (const DefinedName& d : other.localNames)
                defined += "<definedName name=\"" + XmlEscape(d.name) + "\" localSheetId=\"" + std::to_string(at) + "\"" + d.attributes + ">" + XmlEscape(d.formula) + "</definedName>";
            ++at;
        }
    };
    for (std::size_t i = 0; i < n; ++i, ++at) {
        otherSheetsBefore(i);
        const std::string id = std::to_string(i + 1);
        const Sheet& sh = *sheets[i];
        wbXml += "<sheet name=\"" + XmlEscape(sh.name) + "\" sheetId=\"" + std::to_string(at + 1) + "\"" + (sh.state.empty() ? std::string() : " state=\"" + XmlEscape(sh.state) + "\"") +
                 " r:id=\"qvSheet" + id + "\"/>";
        wbRels += "<Relationship Id=\"qvSheet" + id + "\" Type=\"" + ns + "worksheet\" Target=\"" + XmlEscape(target(partNames[i])) + "\"/>";
        pkg[partNames[i]] = SheetXml(sh, vocabulary, sstIndex, sst);
        std::string titles;
        if (!sh.printTitleColumns.empty()) titles += QuoteSheet(sh.name) + "!" + sh.printTitleColumns;
        if (!sh.printTitleRows.empty()) titles += (titles.empty() ? "" : ",") + QuoteSheet(sh.name) + "!" + sh.printTitleRows;
        const std::string local = " localSheetId=\"" + std::to_string(at) + "\"";
        if (!titles.empty()) defined += "<definedName name=\"_xlnm.Print_Titles\"" + local + ">" + XmlEscape(titles) + "</definedName>";
        for (const DefinedName& d : sh.localNames)
            defined += "<definedName name=\"" + XmlEscape(d.name) + "\"" + local + d.attributes + ">" + XmlEscape(d.formula) + "</definedName>";
    }
    otherSheetsBefore(n);
    wbXml += "</sheets>" + middle;
    if (!defined.empty()) wbXml += "<definedNames>" + defined + "</definedNames>";
    wbXml += after + "</workbook>\n";
    const std::string stylesPart = folder + "styles.xml", stringsPart = folder + "sharedStrings.xml";
    wbRels += "<Relationship Id=\"qvStyles\" Type=\"" + ns + "styles\" Target=\"" + target(stylesPart) + "\"/>";
    wbRels += "<Relationship Id=\"qvStrings\" Type=\"" + ns + "sharedStrings\" Target=\"" + target(stringsPart) + "\"/>";
    wbRels += "</Relationships>\n";
    std::string sstXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<sst xmlns=\"" + vocabulary.main + "\" count=\"" + std::to_string(sst.size()) +
                         "\" uniqueCount=\"" + std::to_string(sst.size()) + "\">";
    for (const std::string& item : sst) sstXml += "<si>" + item + "</si>";
    sstXml += "</sst>\n";
    if (!pkg.count("_rels/.rels") || package.empty())
        pkg["_rels/.rels"] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" Type=\"" + ns + "officeDocument\" Target=\"" + mainPart + "\"/></Relationships>\n";
    pkg[mainPart] = wbXml;
    pkg[wbRelsName] = wbRels;
    pkg[stylesPart] = StylesXml(styles, vocabulary);
    pkg[stringsPart] = sstXml;

    // Content types: the file's defaults, its overrides for parts still there, and ours.
    std::map<std::string, std::string> overrides, defaults{{"rels", "application/vnd.openxmlformats-package.relationships+xml"}, {"xml", "application/xml"}};
    if (auto it = package.find("[Content_Types].xml"); it != package.end()) {
        std::string ignored;
        if (XmlDocPtr doc = ParseXml(it->second, "[Content_Types].xml", ignored)) {
            for (xmlNode* d : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Default")) defaults[Attr(d, "Extension")] = Attr(d, "ContentType");
            for (xmlNode* o : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Override")) {
                std::string part = Attr(o, "PartName");
                if (!part.empty() && part[0] == '/') part.erase(0, 1);
                if (pkg.count(part)) overrides[part] = Attr(o, "ContentType");
            }
        }
    }
    overrides[mainPart] = mainType;
    overrides[stylesPart] = typePrefix + "styles+xml";
    overrides[stringsPart] = typePrefix + "sharedStrings+xml";
    for (const std::string& part : partNames) overrides[part] = typePrefix + "worksheet+xml";
    std::string types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    for (const auto& [extension, type] : defaults) types += "<Default Extension=\"" + XmlEscape(extension) + "\" ContentType=\"" + XmlEscape(type) + "\"/>";
    for (const auto& [part, type] : overrides) types += "<Override PartName=\"/" + XmlEscape(part) + "\" ContentType=\"" + XmlEscape(type) + "\"/>";
    types += "</Types>\n";
    pkg["[Content_Types].xml"] = types;
    return WritePackage(nativePath, pkg, error);
}

}  // namespace qv::office
