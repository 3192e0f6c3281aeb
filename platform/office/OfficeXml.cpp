#include "platform/office/OfficeXml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstring>

namespace qv::office {

XmlDocPtr ParseXml(const std::string& bytes, const std::string& partName, std::string& error) {
    // Errors go to the caller's text, not to the terminal.
    const int options = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        error = partName + ": out of memory";
        return nullptr;
    }
    // This parser resolves no external entity and reads no external DTD subset, whatever the
    // options; the handlers belong to this context only.
    ctxt->sax->resolveEntity = nullptr;
    ctxt->sax->externalSubset = nullptr;
    XmlDocPtr doc(xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), partName.c_str(), nullptr, options));
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        error = partName + ": not well-formed XML" + (e && e->message ? std::string(": ") + e->message : std::string());
        while (!error.empty() && error.back() == '\n') error.pop_back();
        xmlFreeParserCtxt(ctxt);
        return nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    if (doc->intSubset || doc->extSubset) {
        error = partName + ": a document type declaration is not allowed";
        return nullptr;
    }
    if (!xmlDocGetRootElement(doc.get())) {
        error = partName + ": no root element";
        return nullptr;
    }
    return doc;
}

std::string SerializeXml(xmlDoc* doc) {
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
    std::string out(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    return out;
}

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

std::string Attr(const xmlNode* node, const char* localName, const std::string& fallback) {
    if (!node) return fallback;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), localName) == 0) {
            xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
            std::string out = v ? reinterpret_cast<const char*>(v) : "";
            xmlFree(v);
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

std::string TextOf(const xmlNode* node) {
    if (!node) return {};
    xmlChar* v = xmlNodeGetContent(node);
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
}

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

}  // namespace qv::office
