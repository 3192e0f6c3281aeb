// The XML parts of Office files, parsed with libxml2 so that nothing outside the part is ever
// read: no network, no external entity or DTD subset loaded (the parser context has no resolver),
// no entity substituted, a document type declaration refused outright (Office parts never have
// one), and libxml2's default limits on node size and depth left on (no XML_PARSE_HUGE), so a
// crafted part fails instead of growing. Nothing global of libxml2 is changed.
#pragma once

#include "platform/office/OfficeZip.h"
#include "platform/sys/XmlLibrary.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qv::office {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { qv::Xml().xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Office parts have a few dozen attributes on an element at most (namespace declarations
// included); a part with more on any element is refused.
constexpr std::size_t kMaxAttributesPerElement = 512;

// Parses one part; null with a reason in error when it is not well-formed or declares a DTD.
XmlDocPtr ParseXml(const std::string& bytes, const std::string& partName, std::string& error);
// A part read as a stream, with the same limits as ParseXml (attribute count checked first, no
// network, no entities substituted, no external subset). NextXmlNode moves to the next node and
// NextXmlSibling past the current one's subtree: 1 on a node, 0 at the end, -1 with a reason in
// error when the part is not well-formed or declares a DTD.
struct XmlReaderFree {
    void operator()(xmlTextReader* reader) const { qv::Xml().xmlFreeTextReader(reader); }
};
using XmlReaderPtr = std::unique_ptr<xmlTextReader, XmlReaderFree>;
XmlReaderPtr OpenXmlReader(const std::string& bytes, const std::string& partName, std::string& error);
int NextXmlNode(xmlTextReader* reader, const std::string& partName, std::string& error);
int NextXmlSibling(xmlTextReader* reader, const std::string& partName, std::string& error);

// The document as UTF-8 with its XML declaration.
std::string SerializeXml(xmlDoc* doc);

// Element helpers on local names (Office parts use one namespace per vocabulary; the prefixes
// vary between writers, so names are matched without them).
bool IsElement(const xmlNode* node, const char* localName);
xmlNode* FirstChild(const xmlNode* node, const char* localName);
std::vector<xmlNode*> Children(const xmlNode* node, const char* localName);
// An attribute by local name, whatever its namespace; fallback when absent.
std::string Attr(const xmlNode* node, const char* localName, const std::string& fallback = {});
bool HasAttr(const xmlNode* node, const char* localName);
std::string TextOf(const xmlNode* node);

// Text escaped for element content and attribute values.
std::string XmlEscape(const std::string& text);

// The part the package's office-document relationship points at, in mainPart ("" when none
// does); false with a reason in error when the package has no relationships or they cannot be read.
bool ReadMainPartName(const Package& package, std::string& mainPart, std::string& error);

}  // namespace qv::office
