/*
 * Reads and writes the XML parts of Office packages through libxml2, reached only via qv::Xml(). A
 * part is read either whole with ParseXml or as a stream with OpenXmlReader followed by
 * NextXmlNode and NextXmlSibling. Both first run a single linear scan that refuses any start tag
 * with more than kMaxAttributesPerElement attributes. The tree path clears the context's entity
 * and external-subset handlers, then refuses a parsed document type declaration or a missing root.
 * The stream path makes the same refusal node by node through Checked. ReadMainPartName uses the
 * tree helpers, which match elements and attributes by local name.
 */
#include "platform/office/OfficeXml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>

namespace qv::office {

namespace {

// The most attributes (namespace declarations included) any start tag of the part has. libxml2
// checks each attribute against all before it, so the count is held to what real parts have
// before the parser sees them; this scan is one linear pass.
std::size_t MostAttributesPerElement(const std::string& bytes) {
    std::size_t most = 0;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // A '<' that is the last byte ends the scan, and so does input with no '<' at all; most
        // then stays 0.
        const std::size_t lt = bytes.find('<', i);
        if (lt == std::string::npos || lt + 1 >= n) break;
        const char next = bytes[lt + 1];
        if (next == '!') {
            // Comments and CDATA sections hold no attributes.
            const char* end = bytes.compare(lt, 4, "<!--") == 0 ? "-->" : bytes.compare(lt, 9, "<![CDATA[") == 0 ? "]]>" : ">";
            // An unterminated comment, CDATA section or declaration stops the scan with the count
            // found so far.
            const std::size_t e = bytes.find(end, lt + 2);
            if (e == std::string::npos) break;
            i = e + std::strlen(end);
            continue;
        }
        // Processing instructions such as the XML declaration are skipped whole, so their
        // pseudo-attributes are not counted.
        if (next == '?') {
            const std::size_t e = bytes.find("?>", lt + 2);
            if (e == std::string::npos) break;
            i = e + 2;
            continue;
        }
        // Each '=' outside a quoted value counts as one attribute. For example, <c r="A1" s="2">
        // counts 2, while a value like "x=y" adds nothing because the quote branch is tested
        // first.
        std::size_t count = 0;
        char quote = 0;
        std::size_t j = lt + 1;
        for (; j < n; ++j) {
            const char c = bytes[j];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++count;
            } else if (c == '>') {
                break;
            }
        }
        most = std::max(most, count);
        // Without a closing '>', j reaches n and the outer loop ends.
        i = j + 1;
    }
    return most;
}

}  // namespace

XmlDocPtr ParseXml(const std::string& bytes, const std::string& partName, std::string& error) {
    if (MostAttributesPerElement(bytes) > kMaxAttributesPerElement) {
        error = partName + ": an element has more than " + std::to_string(kMaxAttributesPerElement) + " attributes";
        return nullptr;
    }
    // Errors go to the caller's text, not to the terminal.
    const int options = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // A fresh context for each call means the handler changes below touch no shared parser state.
    xmlParserCtxtPtr ctxt = qv::Xml().xmlNewParserCtxt();
    if (!ctxt) {
        error = partName + ": out of memory";
        return nullptr;
    }
    // This parser resolves no external entity and reads no external DTD subset, whatever the
    // options; the handlers belong to this context only.
    ctxt->sax->resolveEntity = nullptr;
    ctxt->sax->externalSubset = nullptr;
    XmlDocPtr doc(qv::Xml().xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), partName.c_str(), nullptr, options));
    // The error message lives in the context, so it is copied out before the context is freed.
    // libxml2 messages end in a newline, which is trimmed off.
    if (!doc) {
        const xmlError* e = qv::Xml().xmlCtxtGetLastError(ctxt);
        error = partName + ": not well-formed XML" + (e && e->message ? std::string(": ") + e->message : std::string());
        while (!error.empty() && error.back() == '\n') error.pop_back();
        qv::Xml().xmlFreeParserCtxt(ctxt);
        return nullptr;
    }
    qv::Xml().xmlFreeParserCtxt(ctxt);
    // Returning here frees the parsed document through XmlDocPtr, so a rejected part leaves
    // nothing allocated.
    if (doc->intSubset || doc->extSubset) {
        error = partName + ": a document type declaration is not allowed";
        return nullptr;
    }
    if (!qv::Xml().xmlDocGetRootElement(doc.get())) {
        error = partName + ": no root element";
        return nullptr;
    }
    return doc;
}

XmlReaderPtr OpenXmlReader(const std::string& bytes, const std::string& partName, std::string& error) {
    if (MostAttributesPerElement(bytes) > kMaxAttributesPerElement) {
        error = partName + ": an element has more than " + std::to_string(kMaxAttributesPerElement) + " attributes";
        return nullptr;
    }
    // The reader parses lazily, so failures and document type declarations surface only through
    // NextXmlNode and NextXmlSibling.
    const int options = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    XmlReaderPtr reader(qv::Xml().xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), partName.c_str(), nullptr, options));
    if (!reader) error = partName + ": out of memory";
    return reader;
}

namespace {

// Passes 1 (on a node) and 0 (at the end) through unchanged. Any negative code, or landing on a
// document type node, becomes -1 with a reason.
int Checked(int rc, xmlTextReader* reader, const std::string& partName, std::string& error) {
    if (rc < 0) {
        error = partName + ": not well-formed XML";
        return -1;
    }
    if (rc == 1 && qv::Xml().xmlTextReaderNodeType(reader) == XML_READER_TYPE_DOCUMENT_TYPE) {
        error = partName + ": a document type declaration is not allowed";
        return -1;
    }
    return rc;
}

}  // namespace

int NextXmlNode(xmlTextReader* reader, const std::string& partName, std::string& error) {
    return Checked(qv::Xml().xmlTextReaderRead(reader), reader, partName, error);
}

int NextXmlSibling(xmlTextReader* reader, const std::string& partName, std::string& error) {
    return Checked(qv::Xml().xmlTextReaderNext(reader), reader, partName, error);
}

std::string SerializeXml(xmlDoc* doc) {
    xmlChar* mem = nullptr;
    int size = 0;
    qv::Xml().xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
    std::string out(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
    qv::Xml().Free(mem);
    return out;
}

// libxml2 keeps the prefix in the node's namespace, so name holds the local name alone. "x:row"
// and "row" therefore both match "row".
bool IsElement(const xmlNode* node, const char* localName) {
    return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

xmlNode* FirstChild(const xmlNode* node, const char* localName) {
    if (!node) return nullptr;
    for (xmlNode* c = node->children; c; c = c->next)
        if (IsElement(c, localName)) return c;
    return nullptr;
}

std::vector<xmlNode*> Children(const xmlNode* node, const char* localName) {
    std::vector<xmlNode*> out;
    if (!node) return out;
    for (xmlNode* c = node->children; c; c = c->next)
        if (IsElement(c, localName)) out.push_back(c);
    return out;
}

// The first attribute with that local name wins, whatever its namespace. A present attribute with
// no value gives "" rather than fallback.
std::string Attr(const xmlNode* node, const char* localName, const std::string& fallback) {
    if (!node) return fallback;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), localName) == 0) {
            xmlChar* v = qv::Xml().xmlNodeListGetString(node->doc, a->children, 1);
            std::string out = v ? reinterpret_cast<const char*>(v) : "";
            qv::Xml().Free(v);
            return out;
        }
    }
    return fallback;
}

bool HasAttr(const xmlNode* node, const char* localName) {
    if (!node) return false;
    for (xmlAttr* a = node->properties; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char*>(a->name), localName) == 0) return true;
    return false;
}

// Returns the concatenated text of all descendants, not only of direct text children.
std::string TextOf(const xmlNode* node) {
    if (!node) return {};
    xmlChar* v = qv::Xml().xmlNodeGetContent(node);
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    qv::Xml().Free(v);
    return out;
}

// Bytes of 0x80 and above are copied as they are, so UTF-8 sequences pass unchanged. The single
// quote is not escaped. For example, "a<b" followed by byte 0x01 becomes "a&lt;b".
std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': case '\n': case '\r': out += static_cast<char>(c); break;
        default:
            // Control characters are not allowed in XML 1.0; they are dropped.
            if (c >= 0x20) out += static_cast<char>(c);
        }
    }
    return out;
}

bool ReadMainPartName(const Package& package, std::string& mainPart, std::string& error) {
    auto rels = package.find("_rels/.rels");
    if (rels == package.end()) {
        error = "not an Office Open XML package";
        return false;
    }
    XmlDocPtr doc = ParseXml(rels->second, "_rels/.rels", error);
    if (!doc) return false;
    // The loop does not stop at a match, so the last office-document relationship wins; Type is
    // matched by suffix. With an empty base, both "/xl/workbook.xml" and "xl/workbook.xml" resolve
    // to "xl/workbook.xml".
    for (xmlNode* r : Children(qv::Xml().xmlDocGetRootElement(doc.get()), "Relationship"))
        if (Attr(r, "Type").ends_with("/officeDocument")) mainPart = ResolvePartTarget("", Attr(r, "Target"));
    return true;
}

}  // namespace qv::office
