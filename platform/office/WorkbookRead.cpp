// Reading a workbook package into the model (WorkbookFile.cpp) within one memory budget.
#include "platform/office/WorkbookFile.h"

#include "platform/base/CodePage.h"
#include "platform/office/NumberFormat.h"
#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace qv::office {

namespace {

// Column widths are stored in characters with the padding; the model keeps characters alone.
double StoredToCharacters(double stored) {
    const double pixels = std::floor(stored * 7 + 0.5);
    if (pixels <= 5) return 0;
    return std::floor((pixels - 5) / 7 * 100 + 0.5) / 100;
}

}  // namespace

namespace {

std::map<std::string, std::string> ReadRels(const Package& pkg, const std::string& part, std::string& error) {
    std::map<std::string, std::string> rels;
    const std::string relsName = RelsPartName(part);
    auto it = pkg.find(relsName);
    if (it == pkg.end()) return rels;
    XmlDocPtr doc = ParseXml(it->second, relsName, error);
    if (!doc) return rels;
    for (xmlNode* r : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Relationship"))
        if (Attr(r, "TargetMode") != "External") rels[Attr(r, "Id")] = ResolvePartTarget(part, Attr(r, "Target"));
    return rels;
}

// "_xHHHH_" at i: the code unit; -1 when there is none.
long EscapeAt(const std::string& s, std::size_t i) {
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return -1;
    long v = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = s[k];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

// Characters XML cannot carry (carriage returns, control characters) are written as "_xHHHH_"
// UTF-16 code units, and "_x005F_" escapes an underscore that would otherwise start one.
std::string DecodeEscapes(const std::string& s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        long unit = EscapeAt(s, i);
        if (unit < 0) {
            out += s[i++];
            continue;
        }
        i += 7;
        if (unit >= 0xD800 && unit < 0xDC00) {
            const long low = EscapeAt(s, i);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 7;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        AppendUtf8(out, static_cast<char32_t>(unit));
    }
    return out;
}

std::string EncodeEscapes(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (EscapeAt(s, i) >= 0) {
            out += "_x005F";
        } else if (c < 0x20 && c != '\t' && c != '\n') {
            char b[8];
            std::snprintf(b, sizeof b, "_x%04X_", c);
            out += b;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

namespace {

std::string NodeXml(xmlDoc* doc, xmlNode* node) {
    xmlBufferPtr buf = qv::Xml().xmlBufferCreate();
    qv::Xml().xmlNodeDump(buf, doc, node, 0, 0);
    std::string out = reinterpret_cast<const char*>(qv::Xml().xmlBufferContent(buf));
    qv::Xml().xmlBufferFree(buf);
    return out;
}

// What the workbook being read holds so far against its budget (see WorkbookBudget), and the
// first of its parts that went over.
struct ReadBudget {
    std::size_t limit = 0, held = 0;
    const char* over = nullptr;
    bool Take(std::size_t bytes, const char* what) {
        held += bytes;
        if (held <= limit) return true;
        if (!over) over = what;
        return false;
    }
    void Give(std::size_t bytes) { held -= std::min(held, bytes); }
    std::string Refusal() const {
        return std::string("the workbook's ") + (over ? over : "sheets") + " would take more memory than its size allows (" +
               std::to_string(limit >> 20) + " MB)";
    }
};

// About the most libxml2's tree of a part takes: a node for each element and each run of text
// between tags, an attribute with its text node for each "=", and the text itself. A part of
// tiny elements takes some 30 times its bytes as a tree, so what is read whole is counted first.
std::size_t TreeBytes(const std::string& xml) {
    std::size_t nodes = 0, attributes = 0;
    for (std::size_t i = 0; i + 1 < xml.size(); ++i) {
        const char c = xml[i], next = xml[i + 1];
        if ((c == '<' && next != '/') || (c == '>' && next != '<')) ++nodes;
        else if (c == '=') ++attributes;
    }
    return xml.size() + nodes * sizeof(xmlNode) + attributes * (sizeof(xmlAttr) + sizeof(xmlNode));
}

// What a text takes beyond its string's place (short texts are held in place).
std::size_t HeapBytes(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

// A sheet is read as a stream, but each row, and each element around the sheet data, is built
// whole as a tree while it is read: the most any one of them takes (as TreeBytes counts), found
// in the part's bytes before it is parsed, so that a row of millions of elements is refused
// before it is built. Comments, character data and processing instructions are stepped over as
// the parser steps over them; a part that is not well-formed is counted as far as it goes.
std::size_t LargestSheetSubtree(const std::string& xml) {
    const std::size_t n = xml.size();
    std::size_t largest = 0, unit = 0;
    int depth = 0, unitDepth = -1;  // unitDepth: the depth of the subtree being counted, -1 none
    bool inSheetData = false;
    auto count = [&](std::size_t bytes) {
        if (unitDepth >= 0) unit += bytes;
    };
    auto close = [&] {
        largest = std::max(largest, unit);
        unit = 0;
        unitDepth = -1;
    };
    auto skipTo = [&](std::size_t from, const char* end) {
        const std::size_t at = xml.find(end, from);
        return at == std::string::npos ? n : at + std::strlen(end);
    };
    std::size_t i = 0;
    while (i < n) {
        if (xml[i] != '<') {
            const std::size_t next = std::min(xml.find('<', i), n);
            count(sizeof(xmlNode) + (next - i));
            i = next;
            continue;
        }
        if (xml.compare(i, 4, "<!--") == 0 || xml.compare(i, 9, "<![CDATA[") == 0 || xml.compare(i, 2, "<?") == 0) {
            const std::size_t end = skipTo(i + 2, xml[i + 1] == '?' ? "?>" : xml[i + 2] == '-' ? "-->" : "]]>");
            count(sizeof(xmlNode) + (end - i));
            i = end;
            continue;
        }
        if (xml.compare(i, 2, "<!") == 0) {
            i = skipTo(i, ">");
            continue;
        }
        if (xml.compare(i, 2, "</") == 0) {
            --depth;
            if (depth == unitDepth) close();
            if (depth == 1) inSheetData = false;
            i = skipTo(i, ">");
            continue;
        }
        // A start tag: its local name, its attributes, and whether it closes itself.
        std::size_t j = i + 1;
        while (j < n && xml[j] != ' ' && xml[j] != '\t' && xml[j] != '\r' && xml[j] != '\n' && xml[j] != '/' && xml[j] != '>') ++j;
        std::string name = xml.substr(i + 1, j - i - 1);
        if (const std::size_t colon = name.find(':'); colon != std::string::npos) name.erase(0, colon + 1);
        std::size_t attributes = 0;
        char quote = 0;
        for (; j < n && (quote || xml[j] != '>'); ++j) {
            if (quote) quote = xml[j] == quote ? 0 : quote;
            else if (xml[j] == '"' || xml[j] == '\'') quote = xml[j];
            else if (xml[j] == '=') ++attributes;
        }
        const bool empty = j > i && xml[j - 1] == '/';
        if (unitDepth < 0 && ((depth == 1 && name != "sheetData") || (depth == 2 && inSheetData))) unitDepth = depth;
        count(sizeof(xmlNode) + attributes * (sizeof(xmlAttr) + sizeof(xmlNode)) + (j - i));
        if (depth == 1 && name == "sheetData" && !empty) inSheetData = true;
        if (empty) {
            if (depth == unitDepth) close();
        } else {
            ++depth;
        }
        i = std::min(j + 1, n);
    }
    return std::max(largest, unit);
}

struct SharedString {
    CellText text;
    SharedValue<Cell::Extra> runs;  // its formatted runs, when it has them
};

// A string item's text; rich gets its runs (and phonetic elements) as they were written when it
// has runs.
std::string RichText(const xmlNode* si, std::string* rich = nullptr) {
    std::string text;
    bool runs = false;
    for (xmlNode* c = si ? si->children : nullptr; c; c = c->next) {
        if (IsElement(c, "t")) text += DecodeEscapes(TextOf(c));
        else if (IsElement(c, "r")) text += DecodeEscapes(TextOf(FirstChild(c, "t"))), runs = true;
    }
    // Runs are kept only in the main namespace unprefixed, as they are written back.
    if (rich && runs && !(si->ns && si->ns->prefix)) {
        for (xmlNode* c = si->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) *rich += NodeXml(si->doc, c);
    }
    return text;
}

// The attributes of an element but the named ones, as attribute text (" a=\"1\" b=\"2\"").
// A prefixed attribute whose namespace is not declared on the part's root (whose declarations
// are kept) brings its declaration along, so it stays well-formed where it is written.
std::string OtherAttributes(const xmlNode* node, std::initializer_list<const char*> except) {
    std::string out;
    std::vector<std::string> declared;
    for (xmlAttr* a = node ? node->properties : nullptr; a; a = a->next) {
        bool skip = false;
        for (const char* e : except) skip = skip || (!a->ns && std::strcmp(reinterpret_cast<const char*>(a->name), e) == 0);
        if (skip) continue;
        bool onRoot = false;  // the root's declarations are written with it
        for (xmlNs* ns = a->ns ? qv::Xml().xmlDocGetRootElement(node->doc)->nsDef : nullptr; ns; ns = ns->next) onRoot = onRoot || ns == a->ns;
        if (a->ns && a->ns->prefix && a->ns->href && !onRoot) {
            const std::string prefix = reinterpret_cast<const char*>(a->ns->prefix);
            if (prefix != "xml" && prefix != "r" && std::find(declared.begin(), declared.end(), prefix) == declared.end()) {
                out += " xmlns:" + prefix + "=\"" + XmlEscape(reinterpret_cast<const char*>(a->ns->href)) + "\"";
                declared.push_back(prefix);
            }
        }
        xmlChar* v = qv::Xml().xmlNodeListGetString(node->doc, a->children, 1);
        out += " ";
        if (a->ns && a->ns->prefix) out += std::string(reinterpret_cast<const char*>(a->ns->prefix)) + ":";
        out += std::string(reinterpret_cast<const char*>(a->name)) + "=\"" + XmlEscape(v ? reinterpret_cast<const char*>(v) : "") + "\"";
        qv::Xml().Free(v);
    }
    return out;
}

// Days from 1899-12-30 of an ISO 8601 date and time ("2020-01-01", "2020-01-01T01:01:01",
// "T13:30:00" for a time alone), as the spreadsheet's serial numbers count them.
bool IsoSerial(const std::string& s, double& serial) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    std::size_t i = 0;
    bool date = false;
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
        if (std::sscanf(s.c_str(), "%4d-%2d-%2d", &y, &mo, &d) != 3 || mo < 1 || mo > 12 || d < 1 || d > 31) return false;
        date = true;
        i = 10;
    }
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
        if (std::sscanf(s.c_str() + i + 1, "%2d:%2d:%lf", &h, &mi, &sec) < 2 || h > 24 || mi > 59 || sec < 0 || sec >= 61) return false;
    } else if (i != s.size() || !date) {
        return false;
    }
    long days = 0;
    if (date) {
        // Days from civil, then the spreadsheet's count with its 1900 leap day.
        const int yy = y - (mo <= 2 ? 1 : 0);
        const long era = (yy >= 0 ? yy : yy - 399) / 400;
        const long yoe = yy - era * 400;
        const long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        days = era * 146097 + doe - 719468 + 25569;
        if (days < 61) --days;
        if (days < 0) return false;
    }
    serial = static_cast<double>(days) + (h * 3600 + mi * 60 + sec) / 86400.0;
    return true;
}

std::string ColorAttrs(const xmlNode* color) {
    if (!color) return {};
    std::string out;
    for (const char* name : {"rgb", "theme", "indexed", "tint", "auto"}) {
        if (HasAttr(color, name)) out += std::string(out.empty() ? "" : " ") + name + "=\"" + XmlEscape(Attr(color, name)) + "\"";
    }
    return out;
}

// The root's namespace declarations (but the main and relationship ones we write) and its
// markup-compatibility attributes, for the kept elements' prefixes.
std::string RootAttributes(xmlDoc* doc, xmlNode* root) {
    std::string out;
    for (xmlNs* ns = root->nsDef; ns; ns = ns->next) {
        if (!ns->prefix) continue;
        const std::string prefix = reinterpret_cast<const char*>(ns->prefix);
        if (prefix == "r") continue;
        out += " xmlns:" + prefix + "=\"" + XmlEscape(reinterpret_cast<const char*>(ns->href)) + "\"";
    }
    for (xmlAttr* a = root->properties; a; a = a->next) {
        if (!a->ns || !a->ns->prefix) continue;
        xmlChar* v = qv::Xml().xmlNodeListGetString(doc, a->children, 1);
        out += std::string(" ") + reinterpret_cast<const char*>(a->ns->prefix) + ":" + reinterpret_cast<const char*>(a->name) + "=\"" +
               XmlEscape(v ? reinterpret_cast<const char*>(v) : "") + "\"";
        qv::Xml().Free(v);
    }
    return out;
}

std::size_t FontBytes(const FontSpec& f) { return sizeof f + HeapBytes(f.name) + HeapBytes(f.color) + HeapBytes(f.underlineStyle) + HeapBytes(f.effects); }
std::size_t BorderBytes(const BorderSpec& b) {
    std::size_t n = sizeof b;
    for (const std::string* t : {&b.left, &b.right, &b.top, &b.bottom, &b.leftColor, &b.rightColor, &b.topColor, &b.bottomColor, &b.diagonal, &b.attributes})
        n += HeapBytes(*t);
    return n;
}
std::size_t FormatBytes(const CellFormat& f) {
    return sizeof f + HeapBytes(f.horizontal) + HeapBytes(f.vertical) + HeapBytes(f.alignmentExtra) + HeapBytes(f.protection) + HeapBytes(f.attributes);
}

// Counts what the styles part holds against the workbook's budget; false, with the refusal in
// error, once it is over.
struct StylesBudget {
    ReadBudget& budget;
    std::string& error;
    bool Take(std::size_t n) {
        if (budget.Take(n, "cell formats")) return true;
        error = budget.Refusal();
        return false;
    }
};

bool ReadNumberFormats(xmlNode* root, Styles& styles, StylesBudget& take) {
    for (xmlNode* f : Children(FirstChild(root, "numFmts"), "numFmt")) {
        std::string& code = styles.numFmts[std::atoi(Attr(f, "numFmtId").c_str())];
        code = Attr(f, "formatCode");
        if (!take.Take(sizeof(std::pair<int, std::string>) + 4 * sizeof(void*) + HeapBytes(code))) return false;
    }
    return true;
}

FontSpec ReadFont(xmlDoc* doc, xmlNode* f) {
    FontSpec s;
    s.name = Attr(FirstChild(f, "name"), "val", "Calibri");
    s.size = std::atof(Attr(FirstChild(f, "sz"), "val", "11").c_str());
    s.bold = FirstChild(f, "b") && Attr(FirstChild(f, "b"), "val", "1") != "0" && Attr(FirstChild(f, "b"), "val") != "false";
    s.italic = FirstChild(f, "i") && Attr(FirstChild(f, "i"), "val", "1") != "0" && Attr(FirstChild(f, "i"), "val") != "false";
    s.underline = FirstChild(f, "u") && Attr(FirstChild(f, "u"), "val", "single") != "none";
    if (s.underline && Attr(FirstChild(f, "u"), "val", "single") != "single") s.underlineStyle = Attr(FirstChild(f, "u"), "val");
    s.color = ColorAttrs(FirstChild(f, "color"));
    for (xmlNode* e = f->children; e; e = e->next) {
        if (e->type != XML_ELEMENT_NODE) continue;
        bool modelled = false;
        for (const char* name : {"b", "i", "u", "sz", "color", "name"}) modelled = modelled || IsElement(e, name);
        if (!modelled) s.effects += NodeXml(doc, e);
    }
    return s;
}

bool ReadFonts(xmlDoc* doc, xmlNode* root, Styles& styles, StylesBudget& take) {
    styles.fonts.clear();
    for (xmlNode* f : Children(FirstChild(root, "fonts"), "font")) {
        FontSpec s = ReadFont(doc, f);
        if (!take.Take(FontBytes(s))) return false;
        styles.fonts.push_back(s);
    }
    if (styles.fonts.empty()) styles.fonts.push_back(FontSpec{});
    return true;
}

bool ReadFills(xmlDoc* doc, xmlNode* root, Styles& styles, StylesBudget& take) {
    std::vector<std::string> fills;
    for (xmlNode* f : Children(FirstChild(root, "fills"), "fill")) {
        fills.push_back(NodeXml(doc, f));
        if (!take.Take(sizeof(std::string) + HeapBytes(fills.back()))) return false;
    }
    if (fills.size() >= 2) styles.fills = fills;
    return true;
}

BorderSpec ReadBorder(xmlDoc* doc, xmlNode* b) {
    BorderSpec s;
    s.left = Attr(FirstChild(b, "left"), "style");
    s.right = Attr(FirstChild(b, "right"), "style");
    s.top = Attr(FirstChild(b, "top"), "style");
    s.bottom = Attr(FirstChild(b, "bottom"), "style");
    if (s.left == "none") s.left.clear();
    if (s.right == "none") s.right.clear();
    if (s.top == "none") s.top.clear();
    if (s.bottom == "none") s.bottom.clear();
    s.leftColor = ColorAttrs(FirstChild(FirstChild(b, "left"), "color"));
    s.rightColor = ColorAttrs(FirstChild(FirstChild(b, "right"), "color"));
    s.topColor = ColorAttrs(FirstChild(FirstChild(b, "top"), "color"));
    s.bottomColor = ColorAttrs(FirstChild(FirstChild(b, "bottom"), "color"));
    if (xmlNode* d = FirstChild(b, "diagonal"); d && (d->children || d->properties)) s.diagonal = NodeXml(doc, d);
    s.attributes = OtherAttributes(b, {});
    return s;
}

bool ReadBorders(xmlDoc* doc, xmlNode* root, Styles& styles, StylesBudget& take) {
    styles.borders.clear();
    for (xmlNode* b : Children(FirstChild(root, "borders"), "border")) {
        BorderSpec s = ReadBorder(doc, b);
        if (!take.Take(BorderBytes(s))) return false;
        styles.borders.push_back(s);
    }
    if (styles.borders.empty()) styles.borders.push_back(BorderSpec{});
    return true;
}

// A cell format, its font, fill and border held to those read before it.
CellFormat ReadCellFormat(xmlDoc* doc, xmlNode* x, const Styles& styles) {
    CellFormat f;
    f.numFmtId = std::atoi(Attr(x, "numFmtId", "0").c_str());
    f.fontId = std::clamp(std::atoi(Attr(x, "fontId", "0").c_str()), 0, static_cast<int>(styles.fonts.size()) - 1);
    f.fillId = std::clamp(std::atoi(Attr(x, "fillId", "0").c_str()), 0, static_cast<int>(styles.fills.size()) - 1);
    f.borderId = std::clamp(std::atoi(Attr(x, "borderId", "0").c_str()), 0, static_cast<int>(styles.borders.size()) - 1);
    f.xfId = std::max(0, std::atoi(Attr(x, "xfId", "0").c_str()));
    f.attributes = OtherAttributes(x, {"numFmtId", "fontId", "fillId", "borderId", "xfId", "applyNumberFormat", "applyFont", "applyBorder", "applyAlignment"});
    if (xmlNode* a = FirstChild(x, "alignment")) {
        f.horizontal = Attr(a, "horizontal");
        f.vertical = Attr(a, "vertical");
        f.wrap = Attr(a, "wrapText") == "1" || Attr(a, "wrapText") == "true";
        f.alignmentExtra = OtherAttributes(a, {"horizontal", "vertical", "wrapText"});
    }
    if (xmlNode* p = FirstChild(x, "protection")) f.protection = NodeXml(doc, p);
    return f;
}

bool ReadCellFormats(xmlDoc* doc, xmlNode* root, Styles& styles, StylesBudget& take) {
    styles.xfs.clear();
    for (xmlNode* x : Children(FirstChild(root, "cellXfs"), "xf")) {
        CellFormat f = ReadCellFormat(doc, x, styles);
        if (!take.Take(FormatBytes(f))) return false;
        styles.xfs.push_back(f);
    }
    if (styles.xfs.empty()) styles.xfs.push_back(CellFormat{});
    return true;
}

bool ReadDifferentialFormats(xmlDoc* doc, xmlNode* root, Styles& styles, StylesBudget& take) {
    xmlNode* dxfs = FirstChild(root, "dxfs");
    if (!dxfs) return true;
    styles.differentialFormats = NodeXml(doc, dxfs);
    for (xmlNode* dxf : Children(dxfs, "dxf")) {
        styles.differentialNumberFormats.push_back(Attr(FirstChild(dxf, "numFmt"), "formatCode"));
        if (!take.Take(sizeof(std::string) + HeapBytes(styles.differentialNumberFormats.back()))) return false;
    }
    return true;
}

// The parts of the style sheet not modelled, kept as read to be written back.
bool KeepOtherStyleElements(xmlDoc* doc, xmlNode* root, Styles& styles, StylesBudget& take) {
    if (xmlNode* e = FirstChild(root, "cellStyleXfs")) styles.cellStyleXfs = NodeXml(doc, e);
    if (xmlNode* e = FirstChild(root, "cellStyles")) styles.cellStyles = NodeXml(doc, e);
    if (xmlNode* e = FirstChild(root, "tableStyles")) styles.tableStyles = NodeXml(doc, e);
    if (xmlNode* e = FirstChild(root, "colors")) styles.colors = NodeXml(doc, e);
    if (xmlNode* e = FirstChild(root, "extLst")) styles.extensions = NodeXml(doc, e);
    return take.Take(styles.differentialFormats.size() + styles.cellStyleXfs.size() + styles.cellStyles.size() + styles.tableStyles.size() +
                     styles.colors.size() + styles.extensions.size());
}

bool ReadStyles(const std::string& bytes, Styles& styles, ReadBudget& budget, std::string& error) {
    // The part's tree stands while the formats are read from it.
    const std::size_t tree = TreeBytes(bytes);
    if (!budget.Take(tree, "cell formats")) {
        error = budget.Refusal();
        return false;
    }
    XmlDocPtr doc = ParseXml(bytes, "styles.xml", error);
    if (!doc) return false;
    StylesBudget take{budget, error};
    xmlNode* root = qv::Xml().xmlDocGetRootElement(doc.get());
    styles.rootAttributes = RootAttributes(doc.get(), root);
    // Fonts, fills and borders come before the cell formats that refer to them.
    if (!ReadNumberFormats(root, styles, take) || !ReadFonts(doc.get(), root, styles, take) || !ReadFills(doc.get(), root, styles, take) ||
        !ReadBorders(doc.get(), root, styles, take) || !ReadCellFormats(doc.get(), root, styles, take) ||
        !ReadDifferentialFormats(doc.get(), root, styles, take) || !KeepOtherStyleElements(doc.get(), root, styles, take))
        return false;
    budget.Give(tree);
    return true;
}

// What a cell takes in its row besides its text.
constexpr std::size_t kCellBytes = sizeof(CellRows::Entry);

std::size_t CellBytes(const Cell& cell) {
    std::size_t n = kCellBytes + HeapBytes(cell.text);
    if (cell.extra && cell.extra.use_count() == 1) n += sizeof(Cell::Extra) + HeapBytes(cell.Formula()) + HeapBytes(cell.FormulaAttrs()) + HeapBytes(cell.Rich());
    return n;
}

// Reads one worksheet part into a sheet, counting what it holds against the workbook's budget.
// The part is read as a stream, one row (or one element around the data) at a time, so a large
// sheet never stands as a whole document tree in memory.
class SheetReader {
public:
    SheetReader(const std::string& partName, const std::vector<SharedString>& shared, Styles& styles, bool date1904,
                ReadBudget& budget, Sheet& sheet, std::string& error)
        : m_part(partName), m_shared(shared), m_styles(styles), m_date1904(date1904), m_budget(budget), m_sheet(sheet), m_error(error) {}

    bool Read(const std::string& bytes);

private:
    bool Take(std::size_t n) {
        if (m_budget.Take(n, "sheets")) return true;
        m_error = m_budget.Refusal();
        return false;
    }
    bool OpenRoot(const std::string& bytes);
    bool ReadChildren();
    int ReadSheetData(int rc);
    bool ReadRow(xmlNode* row);
    bool ReadCell(xmlNode* c, int r, int col);
    void ReadFormula(xmlNode* c, xmlNode* f, xmlNode* v, const std::string& t, Cell& cell);
    void ReadInlineString(xmlNode* c, Cell& cell);
    void ReadIsoDate(const std::string& value, Cell& cell);
    bool ReadValue(const std::string& t, const std::string& value, Cell& cell);
    bool ReadElement(xmlNode* node);
    void ReadFormatProperties(xmlNode* fmt);
    bool ReadColumns(xmlNode* cols);
    bool ReadMerges(xmlNode* mergeCells);
    bool ReadConditionalNumberFormats(xmlNode* formatting);

    const std::string& m_part;
    const std::vector<SharedString>& m_shared;
    Styles& m_styles;
    const bool m_date1904;
    ReadBudget& m_budget;
    Sheet& m_sheet;
    std::string& m_error;
    XmlReaderPtr m_reader;
    xmlTextReader* m_in = nullptr;
    int m_rowNumber = 0;
};

bool SheetReader::Read(const std::string& bytes) {
    // One row's (or kept element's) tree stands at a time.
    const std::size_t subtree = LargestSheetSubtree(bytes);
    if (!Take(subtree)) return false;
    struct GiveBack {
        ReadBudget& budget;
        std::size_t bytes;
        ~GiveBack() { budget.Give(bytes); }
    } giveBack{m_budget, subtree};
    return OpenRoot(bytes) && ReadChildren();
}

// Opens the part and stands on its root, which must be a worksheet.
bool SheetReader::OpenRoot(const std::string& bytes) {
    m_reader = OpenXmlReader(bytes, m_part, m_error);
    if (!m_reader) return false;
    m_in = m_reader.get();
    int rc = 0;
    while ((rc = NextXmlNode(m_in, m_part, m_error)) == 1 && qv::Xml().xmlTextReaderNodeType(m_in) != XML_READER_TYPE_ELEMENT) {
    }
    if (rc != 1) {
        if (m_error.empty()) m_error = m_part + ": no root element";
        return false;
    }
    xmlNode* root = qv::Xml().xmlTextReaderCurrentNode(m_in);
    if (!IsElement(root, "worksheet")) {
        m_error = m_part + ": not a worksheet";
        return false;
    }
    // (root->doc, not xmlTextReaderCurrentDoc: that would take the document off the reader.)
    m_sheet.rootAttributes = RootAttributes(root->doc, root);
    return true;
}

// The root's children: the sheet data row by row, every other element built whole.
bool SheetReader::ReadChildren() {
    int rc = qv::Xml().xmlTextReaderIsEmptyElement(m_in) ? 0 : NextXmlNode(m_in, m_part, m_error);
    while (rc == 1) {
        const int type = qv::Xml().xmlTextReaderNodeType(m_in), depth = qv::Xml().xmlTextReaderDepth(m_in);
        if (type != XML_READER_TYPE_ELEMENT || depth != 1) {
            rc = NextXmlNode(m_in, m_part, m_error);
            continue;
        }
        if (IsElement(qv::Xml().xmlTextReaderCurrentNode(m_in), "sheetData")) {
            rc = ReadSheetData(rc);
            if (!m_error.empty()) return false;
            continue;
        }
        xmlNode* node = qv::Xml().xmlTextReaderExpand(m_in);
        if (!node) m_error = m_part + ": not well-formed XML";
        if (!node || !ReadElement(node)) break;
        rc = NextXmlSibling(m_in, m_part, m_error);
    }
    if (!m_error.empty()) return false;
    if (rc < 0) {
        m_error = m_part + ": not well-formed XML";
        return false;
    }
    return true;
}

// From the sheet data's start tag past its end; the reader's state after it (see NextXmlNode).
int SheetReader::ReadSheetData(int rc) {
    if (qv::Xml().xmlTextReaderIsEmptyElement(m_in)) return NextXmlNode(m_in, m_part, m_error);
    rc = NextXmlNode(m_in, m_part, m_error);
    while (rc == 1 && !(qv::Xml().xmlTextReaderNodeType(m_in) == XML_READER_TYPE_END_ELEMENT && qv::Xml().xmlTextReaderDepth(m_in) == 1)) {
        if (qv::Xml().xmlTextReaderNodeType(m_in) == XML_READER_TYPE_ELEMENT && qv::Xml().xmlTextReaderDepth(m_in) == 2 &&
            IsElement(qv::Xml().xmlTextReaderCurrentNode(m_in), "row")) {
            xmlNode* row = qv::Xml().xmlTextReaderExpand(m_in);
            if (!row) m_error = m_part + ": not well-formed XML";
            if (!row || !ReadRow(row)) break;
            rc = NextXmlSibling(m_in, m_part, m_error);
            continue;
        }
        rc = NextXmlNode(m_in, m_part, m_error);
    }
    if (!m_error.empty()) return rc;
    return rc == 1 ? NextXmlNode(m_in, m_part, m_error) : rc;
}

bool SheetReader::ReadRow(xmlNode* row) {
    m_rowNumber = HasAttr(row, "r") ? std::atoi(Attr(row, "r").c_str()) : m_rowNumber + 1;
    if (m_rowNumber < 1 || m_rowNumber > 1048576) {
        m_error = m_part + ": row number out of range";
        return false;
    }
    if (HasAttr(row, "ht") && (Attr(row, "customHeight") == "1" || Attr(row, "customHeight") == "true"))
        m_sheet.rowHeights[m_rowNumber] = std::atof(Attr(row, "ht").c_str());
    if (std::string extra = OtherAttributes(row, {"r", "ht", "customHeight", "spans"}); !extra.empty()) {
        if (!Take(sizeof(std::pair<int, std::string>) + 4 * sizeof(void*) + HeapBytes(extra))) return false;
        m_sheet.rowAttributes[m_rowNumber] = std::move(extra);
    }
    const std::vector<xmlNode*> rowCells = Children(row, "c");
    if (!rowCells.empty()) m_sheet.cells.Reserve(m_rowNumber, rowCells.size());
    int colNumber = 0;
    for (xmlNode* c : rowCells) {
        int r = m_rowNumber, col = colNumber + 1;
        if (HasAttr(c, "r") && !ParseCellRef(Attr(c, "r"), r, col)) {
            m_error = m_part + ": bad cell reference " + Attr(c, "r");
            return false;
        }
        // A cell without a reference follows the one before; none follows XFD.
        if (col > 16384) {
            m_error = m_part + ": a cell of row " + std::to_string(r) + " lies beyond the last column";
            return false;
        }
        colNumber = col;
        if (!ReadCell(c, r, col)) return false;
    }
    return true;
}

bool SheetReader::ReadCell(xmlNode* c, int r, int col) {
    Cell cell;
    cell.style = std::atoi(Attr(c, "s", "0").c_str());
    const std::string t = Attr(c, "t", "n");
    xmlNode* v = FirstChild(c, "v");
    if (xmlNode* f = FirstChild(c, "f")) ReadFormula(c, f, v, t, cell);
    if (t == "inlineStr") ReadInlineString(c, cell);
    else if (v && t == "d") ReadIsoDate(TextOf(v), cell);
    else if (v && !ReadValue(t, TextOf(v), cell)) return false;
    // A text of the strings is shared by the cells that show it, but whatever shows the sheet
    // (the cell table, a grid) holds a copy for each cell: counted cell by cell, so a sheet of
    // cells naming one long string stops as soon as it is too much.
    if (!Take(CellBytes(cell))) return false;
    m_sheet.cells.At(r, col) = std::move(cell);
    return true;
}

void SheetReader::ReadFormula(xmlNode* c, xmlNode* f, xmlNode* v, const std::string& t, Cell& cell) {
    Cell::Extra extra;
    extra.formula = TextOf(f);
    for (const char* name : {"t", "ref", "si"})
        if (HasAttr(f, name)) extra.formulaAttrs += std::string(" ") + name + "=\"" + XmlEscape(Attr(f, name)) + "\"";
    if (extra.formula.empty() && extra.formulaAttrs.find("si=") == std::string::npos) extra.formulaAttrs.clear();
    if (!extra.formula.empty() || !extra.formulaAttrs.empty()) cell.extra = std::move(extra);
    // The result is the value, or an inline string's text (a formula giving a text).
    cell.cached = v != nullptr || (t == "inlineStr" && FirstChild(c, "is") != nullptr);
}

void SheetReader::ReadInlineString(xmlNode* c, Cell& cell) {
    cell.type = Cell::String;
    std::string rich;
    cell.text = RichText(FirstChild(c, "is"), &rich);
    if (!rich.empty()) {
        Cell::Extra extra = cell.extra ? *cell.extra : Cell::Extra{};
        extra.rich = std::move(rich);
        cell.extra = std::move(extra);
    }
}

// An ISO date: a serial number shown as a date, as the spreadsheet takes it in.
void SheetReader::ReadIsoDate(const std::string& value, Cell& cell) {
    double serial = 0;
    if (IsoSerial(value, serial)) {
        cell.type = Cell::Number;
        cell.number = serial - (m_date1904 ? 1462 : 0);
        if (!IsDateTimeFormat(m_styles.FormatCode(cell.style))) {
            CellFormat f = m_styles.Format(cell.style);
            f.numFmtId = serial < 1 ? 21 : serial == std::floor(serial) ? 14 : 22;
            cell.style = m_styles.AddFormat(f);
        }
    } else if (!value.empty()) {
        cell.type = Cell::Error;
        cell.text = "#VALUE!";
    }
}

// A value of type t: a shared string's index, a formula's text, a boolean, an error or a number.
bool SheetReader::ReadValue(const std::string& t, const std::string& value, Cell& cell) {
    if (t == "s") {
        const long index = std::atol(value.c_str());
        if (index < 0 || index >= static_cast<long>(m_shared.size())) {
            m_error = m_part + ": shared string index out of range";
            return false;
        }
        cell.type = Cell::String;
        cell.text = m_shared[static_cast<std::size_t>(index)].text;
        if (const auto& runs = m_shared[static_cast<std::size_t>(index)].runs) {
            // The runs are the string item's, shared by every cell showing it.
            if (cell.extra) {
                Cell::Extra extra = *cell.extra;
                extra.rich = runs->rich;
                cell.extra = std::move(extra);
            } else {
                cell.extra = runs;
            }
        }
    } else if (t == "str") {
        cell.type = Cell::String;
        cell.text = DecodeEscapes(value);
    } else if (t == "b") {
        cell.type = Cell::Boolean;
        cell.number = value == "1" || value == "true" ? 1 : 0;
    } else if (t == "e") {
        cell.type = Cell::Error;
        cell.text = value;
    } else if (!value.empty()) {
        char* end = nullptr;
        cell.number = std::strtod(value.c_str(), &end);
        cell.type = Cell::Number;
    }
    return true;
}

// An element around the sheet data: the model's own are read, every other is kept as written.
bool SheetReader::ReadElement(xmlNode* node) {
    const char* const written[] = {"dimension", "sheetFormatPr", "cols", "sheetData", "mergeCells"};
    bool ours = false;
    for (const char* w : written) ours = ours || IsElement(node, w);
    if (!ours) {
        if (IsElement(node, "conditionalFormatting") && !ReadConditionalNumberFormats(node)) return false;
        m_sheet.keptElements.emplace_back(reinterpret_cast<const char*>(node->name), NodeXml(node->doc, node));
        return Take(sizeof(m_sheet.keptElements.back()) + HeapBytes(m_sheet.keptElements.back().second));
    }
    if (IsElement(node, "sheetFormatPr")) ReadFormatProperties(node);
    if (IsElement(node, "cols")) return ReadColumns(node);
    if (IsElement(node, "mergeCells")) return ReadMerges(node);
    return true;
}

void SheetReader::ReadFormatProperties(xmlNode* fmt) {
    if (HasAttr(fmt, "defaultRowHeight")) m_sheet.defaultRowHeight = std::atof(Attr(fmt, "defaultRowHeight").c_str());
    if (HasAttr(fmt, "defaultColWidth")) m_sheet.defaultColumnWidth = StoredToCharacters(std::atof(Attr(fmt, "defaultColWidth").c_str()));
    else if (HasAttr(fmt, "baseColWidth")) m_sheet.defaultColumnWidth = StoredToCharacters(std::floor((std::atof(Attr(fmt, "baseColWidth").c_str()) * 7 + 5) / 7 * 256) / 256);
    m_sheet.formatAttributes = OtherAttributes(fmt, {"defaultRowHeight", "defaultColWidth"});
}

bool SheetReader::ReadColumns(xmlNode* cols) {
    for (xmlNode* col : Children(cols, "col")) {
        const int lo = std::max(1, std::atoi(Attr(col, "min", "1").c_str()));
        const int hi = std::min(16384, std::atoi(Attr(col, "max", "1").c_str()));
        if (hi < lo) continue;
        // A wide range (the hidden rest of a sheet) is kept as one, not as thousands of entries.
        if (hi - lo > 1024) {
            m_sheet.wideColumns.push_back({lo, hi, OtherAttributes(col, {"min", "max"})});
            if (!Take(sizeof(ColumnSpan) + HeapBytes(m_sheet.wideColumns.back().attributes))) return false;
            continue;
        }
        const std::string extra = OtherAttributes(col, {"min", "max", "width", "style", "customWidth"});
        // Each column of the range is an entry in up to three maps.
        if (!Take(static_cast<std::size_t>(hi - lo + 1) * 3 * (sizeof(std::pair<int, std::string>) + 4 * sizeof(void*) + HeapBytes(extra)))) return false;
        for (int c = lo; c <= hi; ++c) {
            if (HasAttr(col, "width")) m_sheet.columnWidths[c] = StoredToCharacters(std::atof(Attr(col, "width").c_str()));
            if (HasAttr(col, "style") && Attr(col, "style") != "0") m_sheet.columnStyles[c] = std::atoi(Attr(col, "style").c_str());
            if (!extra.empty()) m_sheet.columnAttributes[c] = extra;
        }
    }
    return true;
}

bool SheetReader::ReadMerges(xmlNode* mergeCells) {
    for (xmlNode* m : Children(mergeCells, "mergeCell")) {
        Area a;
        if (ParseAreaRef(Attr(m, "ref"), a) && !(a.r1 == a.r2 && a.c1 == a.c2)) {
            if (!Take(2 * sizeof a)) return false;
            m_sheet.merges.push_back(a);
        }
    }
    return true;
}

// The rules of a conditional format that compare the cell with numbers (a constant or two) and
// whose differential format has a number format; rules of other kinds only colour or mark cells.
bool SheetReader::ReadConditionalNumberFormats(xmlNode* formatting) {
    std::vector<Area> areas;
    const std::string sqref = Attr(formatting, "sqref");
    for (std::size_t start = 0; start < sqref.size();) {
        std::size_t end = sqref.find(' ', start);
        if (end == std::string::npos) end = sqref.size();
        if (Area a; ParseAreaRef(sqref.substr(start, end - start), a)) areas.push_back(a);
        start = end + 1;
    }
    if (areas.empty()) return true;
    for (xmlNode* rule : Children(formatting, "cfRule")) {
        const long dxf = HasAttr(rule, "dxfId") ? std::atol(Attr(rule, "dxfId").c_str()) : -1;
        if (Attr(rule, "type") != "cellIs" || dxf < 0 || dxf >= static_cast<long>(m_styles.differentialNumberFormats.size())) continue;
        Sheet::ConditionalNumberFormat f{areas, std::atoi(Attr(rule, "priority").c_str()), Attr(rule, "operator"), 0, 0,
                                         m_styles.differentialNumberFormats[static_cast<std::size_t>(dxf)]};
        const std::vector<xmlNode*> operands = Children(rule, "formula");
        bool numbers = !f.code.empty() && !operands.empty();
        for (std::size_t i = 0; i < operands.size() && i < 2 && numbers; ++i) {
            const std::string text = TextOf(operands[i]);
            char* end = nullptr;
            (i == 0 ? f.first : f.second) = std::strtod(text.c_str(), &end);
            numbers = !text.empty() && end && *end == '\0';
        }
        if (!numbers) continue;
        if (!Take(sizeof f + areas.size() * sizeof(Area) + HeapBytes(f.code))) return false;
        m_sheet.conditionalNumberFormats.push_back(std::move(f));
    }
    return true;
}

bool ReadSheet(const std::string& bytes, const std::string& partName, const std::vector<SharedString>& shared, Styles& styles,
               bool date1904, ReadBudget& budget, Sheet& sheet, std::string& error) {
    return SheetReader(partName, shared, styles, date1904, budget, sheet, error).Read(bytes);
}

}  // namespace

std::shared_ptr<Workbook> Workbook::New() {
    auto wb = std::make_shared<Workbook>();
    auto sheet = std::make_shared<Sheet>();
    sheet->name = "Sheet1";
    wb->sheets.push_back(sheet);
    return wb;
}

namespace {

// About what a sheet takes in memory: its cells in their rows, the texts longer than a string
// holds in place (as whatever shows the cells copies them), and the elements kept as text.
std::size_t HeldBytes(const Sheet& sheet) {
    std::size_t bytes = sizeof(Sheet) + sheet.cells.size() * sizeof(CellRows::Entry);
    for (const auto& [pos, cell] : sheet.cells) {
        if (cell.text.size() > 15) bytes += cell.text.str().capacity() + 1;
        if (cell.extra) bytes += sizeof(Cell::Extra) + cell.Formula().capacity() + cell.FormulaAttrs().capacity();
    }
    for (const auto& [name, xml] : sheet.keptElements) bytes += xml.size();
    return bytes;
}

std::shared_ptr<Workbook> LoadWorkbook(const std::string& nativePath, std::string& error);

}  // namespace

std::shared_ptr<Workbook> Workbook::Load(const std::string& nativePath, std::string& error) {
    // The steps of the reading tell their failures by the error they leave.
    error.clear();
    try {
        return LoadWorkbook(nativePath, error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read " + nativePath;
        return nullptr;
    }
}

namespace {

// Reads a workbook package into the model step by step, every step counted against one budget:
// the package, its workbook part, the relationships with the strings and styles, the sheets and
// the defined names. A step that fails leaves its reason in the error.
class WorkbookReader {
public:
    explicit WorkbookReader(std::string& error) : m_error(error) {}
    std::shared_ptr<Workbook> Read(const std::string& nativePath);

private:
    bool Refuse() {
        m_error = m_budget.Refusal();
        return false;
    }
    bool TakeTree(const std::string& part, const char* what, std::size_t& tree);
    bool OpenPackage(const std::string& nativePath);
    bool ReadWorkbookPart();
    bool ReadWorkbookRelationships();
    bool ReadSharedStrings(const std::string& part);
    bool ReadSheets();
    bool ReadSheetEntry(xmlNode* entry);
    void ReadDefinedNames();
    void ReadPrintTitles(Sheet& sheet, const std::string& value);

    std::string& m_error;
    Package m_pkg;
    ReadBudget m_budget;
    std::shared_ptr<Workbook> m_wb;
    XmlDocPtr m_wbDoc;
    xmlNode* m_root = nullptr;
    std::map<std::string, std::string> m_rels;      // relationship id -> part
    std::map<std::string, std::string> m_relTypes;  // relationship id -> type
    std::vector<SharedString> m_shared;
    std::string m_stylesPart;
    // Each part is parsed once, however many sheets name it; a sheet naming one read before is
    // a copy of it. What the sheets hold is counted with the strings and formats, so a small
    // file cannot make the model grow without end.
    std::map<std::string, std::shared_ptr<Sheet>> m_parsed;
    // Where each sheet of the file went: a worksheet's index, (-1 - i) the other sheet i, or
    // nowhere (an entry left out).
    static constexpr long kLeftOut = std::numeric_limits<long>::min();
    std::vector<long> m_placed;
};

// The parts read whole as trees are counted before they are parsed.
bool WorkbookReader::TakeTree(const std::string& part, const char* what, std::size_t& tree) {
    auto it = m_pkg.find(part);
    tree = it == m_pkg.end() ? 0 : TreeBytes(it->second);
    return m_budget.Take(tree, what) || Refuse();
}

bool WorkbookReader::OpenPackage(const std::string& nativePath) {
    if (!ReadPackage(nativePath, m_pkg, m_error)) return false;
    std::size_t packageBytes = 0;
    for (const auto& [name, bytes] : m_pkg) packageBytes += bytes.size();
    std::error_code ec;
    const std::uintmax_t fileBytes = std::filesystem::file_size(nativePath, ec);
    m_budget.limit = WorkbookBudget(packageBytes, ec ? packageBytes : static_cast<std::size_t>(fileBytes));
    return true;
}

// The workbook part (the target of the package's office-document relationship): its kind, its
// date system and what the model keeps of it as written.
bool WorkbookReader::ReadWorkbookPart() {
    std::string workbookPart;
    std::size_t relsTree = 0;
    if (!TakeTree("_rels/.rels", "relationships", relsTree)) return false;
    if (!ReadMainPartName(m_pkg, workbookPart, m_error)) return false;
    m_budget.Give(relsTree);
    auto wbIt = m_pkg.find(workbookPart);
    if (workbookPart.empty() || wbIt == m_pkg.end()) {
        m_error = "not a workbook: the package has no workbook part";
        return false;
    }
    m_wb = std::make_shared<Workbook>();
    m_wb->mainPart = workbookPart;
    auto types = m_pkg.find("[Content_Types].xml");
    if (types != m_pkg.end() && types->second.find("spreadsheetml.template.main") != std::string::npos) m_wb->fromTemplate = true;
    std::size_t workbookTree = 0;
    if (!TakeTree(workbookPart, "sheet list", workbookTree)) return false;
    m_wbDoc = ParseXml(wbIt->second, workbookPart, m_error);
    if (!m_wbDoc) return false;
    m_root = qv::Xml().xmlDocGetRootElement(m_wbDoc.get());
    if (!IsElement(m_root, "workbook")) {
        m_error = "not a workbook";
        return false;
    }
    m_wb->strict = m_root->ns && m_root->ns->href && std::strcmp(reinterpret_cast<const char*>(m_root->ns->href), kStrictSpreadsheetNamespace) == 0;
    if (xmlNode* pr = FirstChild(m_root, "workbookPr")) m_wb->date1904 = Attr(pr, "date1904") == "1" || Attr(pr, "date1904") == "true";
    m_wb->rootAttributes = RootAttributes(m_wbDoc.get(), m_root);
    for (xmlNode* c = m_root->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || IsElement(c, "sheets") || IsElement(c, "definedNames")) continue;
        m_wb->keptElements.emplace_back(reinterpret_cast<const char*>(c->name), NodeXml(m_wbDoc.get(), c));
        if (!m_budget.Take(sizeof(m_wb->keptElements.back()) * 2 + HeapBytes(m_wb->keptElements.back().second), "sheet list")) return Refuse();
    }
    return true;
}

// The workbook's relationships: its sheets' parts, the shared strings read, the styles named.
bool WorkbookReader::ReadWorkbookRelationships() {
    const std::string& workbookPart = m_wb->mainPart;
    const std::string relsName = RelsPartName(workbookPart);
    std::size_t relsTree = 0;
    if (!TakeTree(relsName, "relationships", relsTree)) return false;
    m_rels = ReadRels(m_pkg, workbookPart, m_error);
    if (!m_error.empty()) return false;
    XmlDocPtr relDoc = m_pkg.count(relsName) ? ParseXml(m_pkg.at(relsName), relsName, m_error) : nullptr;
    if (relDoc) {
        for (xmlNode* r : Children(qv::Xml().xmlDocGetRootElement(relDoc.get()), "Relationship")) {
            const std::string type = Attr(r, "Type");
            const std::string target = ResolvePartTarget(workbookPart, Attr(r, "Target"));
            m_relTypes[Attr(r, "Id")] = type;
            if (type.ends_with("/sharedStrings") || type.ends_with("/styles") || type.ends_with("/calcChain")) m_wb->replacedParts.push_back(target);
            if (type.ends_with("/sharedStrings") && m_pkg.count(target)) {
                if (!ReadSharedStrings(target)) return false;
            } else if (type.ends_with("/styles")) {
                m_stylesPart = target;
            }
        }
    }
    m_budget.Give(relsTree);
    return true;
}

bool WorkbookReader::ReadSharedStrings(const std::string& part) {
    // The part's tree stands while the strings are taken from it.
    const std::size_t tree = TreeBytes(m_pkg.at(part));
    if (!m_budget.Take(tree, "shared strings")) return Refuse();
    XmlDocPtr ss = ParseXml(m_pkg.at(part), part, m_error);
    if (!ss) return false;
    for (xmlNode* si = qv::Xml().xmlDocGetRootElement(ss.get())->children; si; si = si->next) {
        if (!IsElement(si, "si")) continue;
        SharedString item;
        std::string rich;
        item.text = RichText(si, &rich);
        if (!rich.empty()) item.runs = Cell::Extra{{}, {}, std::move(rich)};
        // Twice the item's place: the list doubles as it grows.
        if (!m_budget.Take(2 * sizeof item + HeapBytes(item.text) + (item.runs ? 2 * sizeof(Cell::Extra) + HeapBytes(item.runs->rich) : 0),
                           "shared strings"))
            return Refuse();
        m_shared.push_back(std::move(item));
    }
    ss.reset();
    m_budget.Give(tree);
    return true;
}

bool WorkbookReader::ReadSheets() {
    for (xmlNode* s : Children(FirstChild(m_root, "sheets"), "sheet"))
        if (!ReadSheetEntry(s)) return false;
    // A sheet left out changes the list, so the views of the file's list are not written back.
    m_wb->sheetsRead = m_wb->sheets.size() + m_wb->unreadSheets.size();
    if (m_wb->sheets.empty()) {
        m_error = m_wb->unreadSheets.empty() ? "the workbook has no worksheet" : "sheet " + m_wb->unreadSheets.front() + " has no part";
        return false;
    }
    return true;
}

// One entry of the sheet list: a worksheet read (or copied from one read before), or another
// kind of sheet kept as it is.
bool WorkbookReader::ReadSheetEntry(xmlNode* s) {
    auto rel = m_rels.find(Attr(s, "id"));
    if (rel == m_rels.end() || !m_pkg.count(rel->second)) {
        // An entry without its part is left out, as the spreadsheet repairs such a file: the
        // other sheets open, and the one left out is named.
        m_wb->unreadSheets.push_back(Attr(s, "name"));
        m_placed.push_back(kLeftOut);
        return true;
    }
    // A chart sheet (or a dialog or macro sheet) has no cells to read: it is kept as it is.
    auto type = m_relTypes.find(rel->first);
    if (type != m_relTypes.end() && (type->second.ends_with("/chartsheet") || type->second.ends_with("/dialogsheet") ||
                                     type->second.ends_with("/xlMacrosheet") || type->second.ends_with("/xlIntlMacrosheet"))) {
        OtherSheet other{Attr(s, "name"), Attr(s, "state"), rel->first, m_wb->sheets.size(), {}};
        if (other.state == "visible") other.state.clear();
        m_placed.push_back(-1 - static_cast<long>(m_wb->otherSheets.size()));
        m_wb->otherSheets.push_back(std::move(other));
        return true;
    }
    std::shared_ptr<Sheet> sheet;
    if (auto done = m_parsed.find(rel->second); done != m_parsed.end()) {
        if (!m_budget.Take(HeldBytes(*done->second), "sheets")) return Refuse();
        sheet = std::make_shared<Sheet>(*done->second);
        sheet->ForgetRelationships();
    } else {
        sheet = std::make_shared<Sheet>();
        sheet->partName = rel->second;
        if (!ReadSheet(m_pkg.at(rel->second), rel->second, m_shared, m_wb->styles, m_wb->date1904, m_budget, *sheet, m_error)) return false;
        m_parsed[rel->second] = sheet;
    }
    sheet->name = Attr(s, "name");
    sheet->state = Attr(s, "state");
    if (sheet->state == "visible") sheet->state.clear();
    m_placed.push_back(static_cast<long>(m_wb->sheets.size()));
    m_wb->sheets.push_back(sheet);
    return true;
}

void WorkbookReader::ReadDefinedNames() {
    for (xmlNode* d : Children(FirstChild(m_root, "definedNames"), "definedName")) {
        const int fileIndex = HasAttr(d, "localSheetId") ? std::atoi(Attr(d, "localSheetId").c_str()) : -1;
        if (fileIndex >= static_cast<int>(m_placed.size())) continue;
        const long index = fileIndex < 0 ? -1 : m_placed[static_cast<std::size_t>(fileIndex)];
        if (index == kLeftOut) continue;
        if (index < -1) {  // a name of a chart sheet's
            m_wb->otherSheets[static_cast<std::size_t>(-1 - index)].localNames.push_back({Attr(d, "name"), TextOf(d), OtherAttributes(d, {"name", "localSheetId"})});
            continue;
        }
        if (Attr(d, "name") != "_xlnm.Print_Titles" || index < 0) {
            DefinedName name{Attr(d, "name"), TextOf(d), OtherAttributes(d, {"name", "localSheetId"})};
            if (index < 0) m_wb->globalNames.push_back(std::move(name));
            else m_wb->sheets[static_cast<std::size_t>(index)]->localNames.push_back(std::move(name));
            continue;
        }
        ReadPrintTitles(*m_wb->sheets[static_cast<std::size_t>(index)], TextOf(d));
    }
}

// A sheet's print titles: its rows ("$1:$2") and columns ("$A:$B"), each with its sheet's name.
void WorkbookReader::ReadPrintTitles(Sheet& sheet, const std::string& value) {
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t comma = value.find(',', start);
        // Sheet names may hold commas only when quoted.
        if (value[start] == '\'') {
            std::size_t q = start + 1;
            while (q < value.size()) {
                if (value[q] == '\'' && (q + 1 >= value.size() || value[q + 1] != '\'')) break;
                q += value[q] == '\'' ? 2 : 1;
            }
            comma = value.find(',', q);
        }
        if (comma == std::string::npos) comma = value.size();
        const std::string item = value.substr(start, comma - start);
        const std::size_t bang = item.rfind('!');
        const std::string ref = bang == std::string::npos ? item : item.substr(bang + 1);
        Area a;
        if (ParseAreaRef(ref, a)) {
            if (a.c1 == 1 && a.c2 == 16384) sheet.printTitleRows = ref;
            else if (a.r1 == 1 && a.r2 == 1048576) sheet.printTitleColumns = ref;
        }
        start = comma + 1;
    }
}

std::shared_ptr<Workbook> WorkbookReader::Read(const std::string& nativePath) {
    if (!OpenPackage(nativePath) || !ReadWorkbookPart() || !ReadWorkbookRelationships()) return nullptr;
    if (!m_stylesPart.empty() && m_pkg.count(m_stylesPart) && !ReadStyles(m_pkg.at(m_stylesPart), m_wb->styles, m_budget, m_error)) return nullptr;
    if (!ReadSheets()) return nullptr;
    ReadDefinedNames();
    // The parts the model writes anew are not held twice: the sheets read, their strings and
    // styles (their relationships and everything else stay).
    for (const auto& [part, sheet] : m_parsed) m_pkg.erase(part);
    for (const std::string& part : m_wb->replacedParts) m_pkg.erase(part);
    m_wb->package = std::move(m_pkg);
    return m_wb;
}

std::shared_ptr<Workbook> LoadWorkbook(const std::string& nativePath, std::string& error) { return WorkbookReader(error).Read(nativePath); }

}  // namespace

bool Workbook::DisplayText(const Sheet& sheet, int r, int c, std::string& text) const {
    text.clear();
    const Cell* cell = sheet.Find(r, c);
    if (!cell) return true;
    // A formula whose result the file does not hold reads empty, as the spreadsheet shows it
    // before it calculates; the sheet's other cells are shown.
    if (!cell->cached) return true;
    std::string code = styles.FormatCode(cell->style);
    if (cell->type == Cell::Number && !sheet.conditionalNumberFormats.empty())
        if (const std::string* conditional = sheet.ConditionalNumberFormatAt(r, c, cell->number)) code = *conditional;
    switch (cell->type) {
    case Cell::Blank: break;
    case Cell::Number: text = code == "@" ? FormatGeneral(cell->number) : FormatNumber(cell->number + (date1904 && IsDateTimeFormat(code) ? 1462 : 0), code); break;
    case Cell::String: text = FormatText(cell->text, code); break;
    case Cell::Boolean: text = cell->number != 0 ? "TRUE" : "FALSE"; break;
    case Cell::Error: text = cell->text; break;
    }
    return true;
}

}  // namespace qv::office
