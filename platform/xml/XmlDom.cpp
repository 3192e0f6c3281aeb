/*
 * Implements a DOM-style model of nodes, documents, node lists and attribute maps over libxml2
 * trees. Every wrapper holds a shared_ptr to one DocumentStore. The store owns the current xmlDoc,
 * every detached node and every replaced document, so raw node handles held by wrappers stay valid
 * as long as any wrapper lives. Loading parses bytes into a new xmlDoc and swaps it in through
 * Replace. Edits relink nodes by hand or move old nodes into the store's orphans rather than
 * freeing them. Failures are thrown through XmlRaise as _com_error.
 */
#include "platform/xml/XmlDom.h"

#include "platform/db/ComError.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/XmlLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv::xml {

// Owns the libxml2 document and every node that ever left it. Nodes handed out point into it, so
// nothing is freed while an object of the model can still reach it.
struct DocumentStore {
    // The current tree. Replace swaps it on every load, but it is freed only by the destructor.
    xmlDocPtr doc = nullptr;
    bool declared = false;  // the loaded text had an XML declaration
    CString url;
    CString parseError;
    // Nodes that exist but are not linked into a tree, either newly created or detached. They are
    // freed by the destructor; Unorphan takes a node back out once it is linked again, so it is
    // freed with its document and not a second time.
    std::vector<xmlNodePtr> orphans;
    // Documents swapped out by Replace, kept because wrappers may still point into them.
    std::vector<xmlDocPtr> retired;

    // A fresh store always has a document, so m_node of a new IXMLDOMDocument is never null.
    DocumentStore() { doc = qv::Xml().xmlNewDoc(BAD_CAST "1.0"); }
    // Orphans go first while the documents they point to still exist, since libxml2 consults a
    // node's document (its string dictionary) when freeing the node.
    ~DocumentStore() {
        for (xmlNodePtr n : orphans) qv::Xml().xmlFreeNode(n);
        for (xmlDocPtr d : retired) qv::Xml().xmlFreeDoc(d);
        qv::Xml().xmlFreeDoc(doc);
    }
    // Copying would free the same documents and nodes twice.
    DocumentStore(const DocumentStore&) = delete;
    DocumentStore& operator=(const DocumentStore&) = delete;

    void Adopt(xmlNodePtr n) { orphans.push_back(n); }
    // Removes every occurrence; a node that was never adopted is left untouched.
    void Unorphan(xmlNodePtr n) { orphans.erase(std::remove(orphans.begin(), orphans.end(), n), orphans.end()); }
    // A node leaves the tree: it stays alive, and owned, until the document goes.
    void Detach(xmlNodePtr n) {
        qv::Xml().xmlUnlinkNode(n);
        Adopt(n);
    }
    // The outgoing document is retired rather than freed because nodes handed out from it may
    // still be held.
    void Replace(xmlDocPtr next, bool hasDeclaration, CString newUrl) {
        retired.push_back(doc);
        doc = next;
        declared = hasDeclaration;
        url = std::move(newUrl);
    }
};

}  // namespace qv::xml

using qv::xml::DocumentStore;

namespace {

// Wrappers store nodes as opaque void*; this turns one back into a libxml2 node.
xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }

// Raised by both failure paths of save(path).
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);

// A null libxml2 string gives an empty CString.
CString Text(const xmlChar* s) { return s ? CString::FromUtf8(reinterpret_cast<const char*>(s)) : CString(); }

// libxml2 hands back strings it allocated; this takes one over.
CString Owned(xmlChar* s) {
    CString text = Text(s);
    // Text has already copied the characters into the CString, so the libxml2 buffer can go.
    qv::Xml().Free(s);
    return text;
}

std::string Utf8(const CString& s) { return s.ToUtf8(); }

// Both entity declarations and entity nodes map to NODE_ENTITY, and both DTD kinds map to
// NODE_DOCUMENT_TYPE. Any libxml2 type not listed, such as an element declaration, becomes
// NODE_INVALID.
DOMNodeType TypeOf(xmlNodePtr n) {
    switch (n->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
    }
}

// Each call allocates a new wrapper, so two calls on one node give two objects. A document node
// becomes an IXMLDOMDocument on the same store. Null yields null, which is how absent parents,
// siblings and children reach the caller.
IXMLDOMNode* Wrap(const std::shared_ptr<DocumentStore>& store, xmlNodePtr n) {
    if (!n) return nullptr;
    if (n->type == XML_DOCUMENT_NODE) return new IXMLDOMDocument(store);
    return new IXMLDOMNode(store, n);
}

// Serialises one node as the DOM's xml property does: no declaration, no added indentation.
CString Dump(xmlDocPtr doc, xmlNodePtr n) {
    // Level 0 and format 0 give output with no indentation added. A failed buffer allocation
    // throws before anything is dumped.
    xmlBufferPtr buffer = qv::Xml().xmlBufferCreate();
    if (!buffer) XmlRaise(E_OUTOFMEMORY);
    qv::Xml().xmlNodeDump(buffer, doc, n, 0, 0);
    CString text = Text(qv::Xml().xmlBufferContent(buffer));
    qv::Xml().xmlBufferFree(buffer);
    return text;
}

// Checks the children of both the internal and the external subset; either one may be null.
bool HasEntityDeclarations(xmlDocPtr doc) {
    for (xmlDtdPtr dtd : {doc->intSubset, doc->extSubset}) {
        if (!dtd) continue;
        for (xmlNodePtr c = dtd->children; c; c = c->next)
            if (c->type == XML_ENTITY_DECL) return true;
    }
    return false;
}

// Whitespace-only text between elements is not kept, as the DOM does when it does not preserve
// white space; no network, no external subset, entities left as they are (and refused below).
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

// For "\xEF\xBB\xBF<?xml version...", i becomes 3 and the declaration is found after the
// byte-order mark. For "<a/>" the compare differs and the result is false.
bool StartsWithDeclaration(const std::string& bytes) {
    std::size_t i = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    return bytes.compare(i, 5, "<?xml") == 0;
}

// Parses bytes into the store; encoding NULL honours the text's own declaration or byte-order mark.
bool Parse(DocumentStore& store, const std::string& bytes, const char* encoding, const CString& url) {
    // A context of its own lets the last error be read after a failed read.
    xmlParserCtxtPtr ctxt = qv::Xml().xmlNewParserCtxt();
    if (!ctxt) return false;
    // No base URL is given, and kParseOptions decides what the parser may fetch or keep.
    xmlDocPtr doc = qv::Xml().xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, kParseOptions);
    CString error;
    if (!doc) {
        const xmlError* e = qv::Xml().xmlCtxtGetLastError(ctxt);
        // The message is trimmed because libxml2 error messages end in a line break; with no
        // message a fixed text stands in.
        error = e && e->message ? Text(BAD_CAST e->message).Trim() : CString(u"The document could not be read.");
    } else if (HasEntityDeclarations(doc)) {
        qv::Xml().xmlFreeDoc(doc);
        doc = nullptr;
        error = u"Entity declarations are not accepted.";
    }
    qv::Xml().xmlFreeParserCtxt(ctxt);
    // On failure the store still gets a new empty document, and the one that was loaded before is
    // retired, not kept.
    if (!doc) {
        // A failed load leaves an empty document, as the DOM does.
        store.Replace(qv::Xml().xmlNewDoc(BAD_CAST "1.0"), false, CString());
        store.parseError = error;
        return false;
    }
    // The declaration flag is taken from the raw bytes, so a declaration placed after a byte-order
    // mark counts too. The URL is recorded only on success.
    store.Replace(doc, StartsWithDeclaration(bytes), url);
    store.parseError.Empty();
    return true;
}

// A null node throws E_POINTER; otherwise gives the libxml2 node the wrapper holds.
xmlNodePtr Check(IXMLDOMNode* node) {
    if (!node) XmlRaise(E_POINTER);
    return N(node->Handle());
}

}  // namespace

[[noreturn]] void XmlRaise(HRESULT hr, const char16_t* description) { throw _com_error(hr, description, u"msxml3.dll"); }

// Returns the count that remains. At zero the object deletes itself, so it must not be touched
// after that.
ULONG XmlUnknown::Release() {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// ---- nodes

IXMLDOMNode::IXMLDOMNode(std::shared_ptr<DocumentStore> store, void* node) : m_store(std::move(store)), m_node(node) {}

DOMNodeType IXMLDOMNode::GetnodeType() const { return TypeOf(N(m_node)); }

// The array is indexed by the DOMNodeType value, so its order has to follow the enum's, with the
// empty name at NODE_INVALID's position.
CString IXMLDOMNode::GetnodeTypeString() const {
    static const char16_t* const names[] = {u"",        u"element",     u"attribute", u"text",     u"cdatasection",
                                            u"entityreference", u"entity", u"processinginstruction", u"comment",
                                            u"document", u"documenttype", u"documentfragment", u"notation"};
    return names[GetnodeType()];
}

CString IXMLDOMNode::GetnodeName() const {
    xmlNodePtr n = N(m_node);
    switch (n->type) {
    case XML_TEXT_NODE: return u"#text";
    case XML_CDATA_SECTION_NODE: return u"#cdata-section";
    case XML_COMMENT_NODE: return u"#comment";
    case XML_DOCUMENT_NODE: return u"#document";
    case XML_DOCUMENT_FRAG_NODE: return u"#document-fragment";
    default: break;
    }
    // Only elements and attributes take their prefix: an element "a" in a namespace with prefix
    // "x" gives "x:a".
    if (n->ns && n->ns->prefix && (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE))
        return Text(n->ns->prefix) + u":" + Text(n->name);
    return Text(n->name);
}

// The name without any prefix, for the listed types only; every other type gives an empty string.
CString IXMLDOMNode::GetbaseName() const {
    xmlNodePtr n = N(m_node);
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_DTD_NODE: return Text(n->name);
    default: return CString();
    }
}

CString IXMLDOMNode::Gettext() const {
    xmlNodePtr n = N(m_node);
    // A document's text is its root element's text; a document with no root gives an empty string.
    if (n->type == XML_DOCUMENT_NODE) n = qv::Xml().xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(n));
    if (!n) return CString();
    return Owned(qv::Xml().xmlNodeGetContent(n));
}

// Elements and attributes get a single new text child. Other nodes, such as text or comments, have
// their own content replaced.
void IXMLDOMNode::Puttext(const CString& text) {
    xmlNodePtr n = N(m_node);
    if (n->type == XML_DOCUMENT_NODE) XmlRaise(E_FAIL, u"The text of a document cannot be set.");
    const std::string value = Utf8(text);
    if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) {
        // The old children may still be held by callers: they leave the tree instead of being freed.
        while (n->children) m_store->Detach(n->children);
        xmlNodePtr t = qv::Xml().xmlNewDocText(n->doc, BAD_CAST value.c_str());
        if (!t) XmlRaise(E_OUTOFMEMORY);
        qv::Xml().xmlAddChild(n, t);
        return;
    }
    // Clearing first and then adding sets the content to exactly the new value.
    qv::Xml().xmlNodeSetContent(n, nullptr);
    qv::Xml().xmlNodeAddContent(n, BAD_CAST value.c_str());
}

// For a document, the output is the declaration line if the loaded text had one, then every
// top-level node except the DTD, each followed by CRLF. A comment plus root <r/> gives
// "<!--c-->\r\n<r/>\r\n".
CString IXMLDOMNode::Getxml() const {
    xmlNodePtr n = N(m_node);
    if (n->type != XML_DOCUMENT_NODE) return Dump(n->doc, n);
    auto* doc = reinterpret_cast<xmlDocPtr>(n);
    CString text;
    if (m_store->declared) text = u"<?xml version=\"1.0\"?>\r\n";
    for (xmlNodePtr c = doc->children; c; c = c->next) {
        if (c->type == XML_DTD_NODE) continue;
        text += Dump(doc, c) + u"\r\n";
    }
    return text;
}

IXMLDOMNamedNodeMap* IXMLDOMNode::Getattributes() {
    // Only elements have an attribute map; other nodes give null.
    if (N(m_node)->type != XML_ELEMENT_NODE) return nullptr;
    return new IXMLDOMNamedNodeMap(m_store, m_node);
}

// The list is a snapshot taken now: later insertions or removals do not show in it. DTD nodes are
// left out.
IXMLDOMNodeList* IXMLDOMNode::GetchildNodes() {
    std::vector<void*> nodes;
    xmlNodePtr n = N(m_node);
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type != XML_DTD_NODE) nodes.push_back(c);
    return new IXMLDOMNodeList(m_store, std::move(nodes));
}

IXMLDOMNode* IXMLDOMNode::GetparentNode() {
    xmlNodePtr n = N(m_node);
    // Attributes and documents report no parent.
    if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE) return nullptr;
    return Wrap(m_store, n->parent);
}

IXMLDOMNode* IXMLDOMNode::GetpreviousSibling() {
    xmlNodePtr n = N(m_node);
    if (n->type == XML_ATTRIBUTE_NODE) return nullptr;
    xmlNodePtr p = n->prev;
    while (p && p->type == XML_DTD_NODE) p = p->prev;
    return Wrap(m_store, p);
}

IXMLDOMNode* IXMLDOMNode::GetnextSibling() {
    xmlNodePtr n = N(m_node);
    if (n->type == XML_ATTRIBUTE_NODE) return nullptr;
    return Wrap(m_store, n->next);
}

IXMLDOMNode* IXMLDOMNode::GetfirstChild() {
    xmlNodePtr c = N(m_node)->children;
    while (c && c->type == XML_DTD_NODE) c = c->next;
    return Wrap(m_store, c);
}

IXMLDOMDocument* IXMLDOMNode::GetownerDocument() {
    // A document has no owner document. Any other node gets a new wrapper on the same store.
    if (N(m_node)->type == XML_DOCUMENT_NODE) return nullptr;
    return new IXMLDOMDocument(m_store);
}

// All checks run before anything is unlinked, so a rejected call leaves both trees as they were.
IXMLDOMNode* IXMLDOMNode::insertBefore(IXMLDOMNode* newChild, IXMLDOMNode* refChild) {
    xmlNodePtr parent = N(m_node);
    xmlNodePtr child = Check(newChild);
    xmlNodePtr ref = refChild ? Check(refChild) : nullptr;
    if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE && parent->type != XML_DOCUMENT_FRAG_NODE)
        XmlRaise(E_FAIL, u"This node cannot have children.");
    if (child->type == XML_ATTRIBUTE_NODE || child->type == XML_DOCUMENT_NODE)
        XmlRaise(E_FAIL, u"This node cannot be inserted here.");
    if (ref && ref->parent != parent) XmlRaise(E_INVALIDARG, u"The reference node is not a child of this node.");
    // The walk starts at the parent itself, so inserting a node into itself or into any of its
    // descendants is refused.
    for (xmlNodePtr a = parent; a; a = a->parent)
        if (a == child) XmlRaise(E_FAIL, u"A node cannot be inserted under itself.");
    // Inserting a node before itself changes nothing.
    if (child == ref) return Wrap(m_store, child);

    // A document node is its own xmlDoc; every other parent names its document in doc.
    xmlDocPtr doc = parent->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(parent) : parent->doc;
    if (child->doc != doc) {
        // A node of another document comes in as a copy; the original stays where it is.
        child = qv::Xml().xmlDocCopyNode(child, doc, 1);
        if (!child) XmlRaise(E_OUTOFMEMORY);
    } else {
        // Unlinked from its old place. If it was an orphan it leaves that list, since the tree now
        // owns it.
        qv::Xml().xmlUnlinkNode(child);
        m_store->Unorphan(child);
    }
    // libxml2 merges adjacent text nodes on insertion and frees one of them; a held text node must
    // stay the node its holder knows, so text goes in through the raw links.
    child->parent = parent;
    child->doc = doc;
    if (ref) {
        // Before ref: child takes ref's old prev; if ref was first, child becomes the parent's
        // first child.
        child->next = ref;
        child->prev = ref->prev;
        if (ref->prev) ref->prev->next = child;
        else parent->children = child;
        ref->prev = child;
    } else {
        // No ref means append: child follows parent->last, or becomes the only child of an empty
        // parent.
        child->prev = parent->last;
        child->next = nullptr;
        if (parent->last) parent->last->next = child;
        else parent->children = child;
        parent->last = child;
    }
    return Wrap(m_store, child);
}

IXMLDOMNode* IXMLDOMNode::appendChild(IXMLDOMNode* newChild) { return insertBefore(newChild, nullptr); }

// The node stays alive as an orphan, so the returned wrapper and any older ones remain usable.
IXMLDOMNode* IXMLDOMNode::removeChild(IXMLDOMNode* child) {
    xmlNodePtr c = Check(child);
    if (c->parent != N(m_node) || c->type == XML_ATTRIBUTE_NODE) XmlRaise(E_INVALIDARG, u"The node is not a child of this node.");
    m_store->Detach(c);
    return Wrap(m_store, c);
}

// Both arguments are checked before anything moves. The new node goes in before the old one, and
// only then is the old one detached.
IXMLDOMNode* IXMLDOMNode::replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild) {
    xmlNodePtr old = Check(oldChild);
    Check(newChild);
    if (old->parent != N(m_node) || old->type == XML_ATTRIBUTE_NODE) XmlRaise(E_INVALIDARG, u"The node is not a child of this node.");
    // The wrapper insertBefore returns is held here and not passed on; the old node is what this
    // method returns.
    IXMLDOMNodePtr inserted(insertBefore(newChild, oldChild));
    m_store->Detach(old);
    return Wrap(m_store, old);
}

IXMLDOMNode* IXMLDOMNode::cloneNode(bool deep) {
    xmlNodePtr n = N(m_node);
    // A document clone gets its own store. Replace retires that store's empty starting document,
    // keeps the declaration flag and leaves the URL empty.
    if (n->type == XML_DOCUMENT_NODE) {
        auto store = std::make_shared<DocumentStore>();
        xmlDocPtr copy = qv::Xml().xmlCopyDoc(reinterpret_cast<xmlDocPtr>(n), deep ? 1 : 0);
        if (!copy) XmlRaise(E_OUTOFMEMORY);
        store->Replace(copy, m_store->declared, CString());
        return new IXMLDOMDocument(store);
    }
    // Mode 1 copies the whole subtree; mode 2 copies the node with its attributes and namespaces
    // but no children. The copy is an orphan until inserted.
    xmlNodePtr copy = qv::Xml().xmlDocCopyNode(n, n->doc, deep ? 1 : 2);
    if (!copy) XmlRaise(E_OUTOFMEMORY);
    m_store->Adopt(copy);
    return Wrap(m_store, copy);
}

namespace {

// Evaluates an XPath expression against the context node. It throws when the expression fails or
// when its result is not a node set, such as a number from count().
std::vector<void*> Select(xmlNodePtr context, const CString& expression) {
    xmlDocPtr doc = context->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(context) : context->doc;
    if (!doc) XmlRaise(E_FAIL, u"The node belongs to no document.");
    xmlXPathContextPtr xp = qv::Xml().xmlXPathNewContext(doc);
    if (!xp) XmlRaise(E_OUTOFMEMORY);
    // Relative expressions start at the context node, not at the document.
    xp->node = context;
    xp->error = [](void*, xmlErrorPtr) {};  // a bad expression is the caller's answer, not console noise
    const std::string expr = Utf8(expression);
    xmlXPathObjectPtr result = qv::Xml().xmlXPathEvalExpression(BAD_CAST expr.c_str(), xp);
    // The context can go before the result is read, because the result's nodes belong to the
    // document.
    qv::Xml().xmlXPathFreeContext(xp);
    if (!result) XmlRaise(E_FAIL, u"The expression cannot be evaluated.");
    std::vector<void*> nodes;
    const bool isSet = result->type == XPATH_NODESET;
    if (isSet && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = result->nodesetval->nodeTab[i];
            // Namespace nodes are copies libxml2 frees with the result: they are not handed out.
            if (n->type != XML_NAMESPACE_DECL) nodes.push_back(n);
        }
    qv::Xml().xmlXPathFreeObject(result);
    // The result is freed before this throw, so a non-node-set answer leaks nothing.
    if (!isSet) XmlRaise(E_FAIL, u"The expression does not select nodes.");
    return nodes;
}

}  // namespace

IXMLDOMNode* IXMLDOMNode::selectSingleNode(const CString& expression) {
    const std::vector<void*> nodes = Select(N(m_node), expression);
    // The first node of the result, or null if none matched.
    return nodes.empty() ? nullptr : Wrap(m_store, N(nodes.front()));
}

IXMLDOMNodeList* IXMLDOMNode::selectNodes(const CString& expression) {
    return new IXMLDOMNodeList(m_store, Select(N(m_node), expression));
}

// ---- documents

IXMLDOMDocument::IXMLDOMDocument() : IXMLDOMDocument(std::make_shared<DocumentStore>()) {}

// The base is built with a null node, and m_node is then pointed at whatever document the store
// holds.
IXMLDOMDocument::IXMLDOMDocument(std::shared_ptr<DocumentStore> store) : IXMLDOMNode(std::move(store), nullptr) {
    m_node = m_store->doc;
}

bool IXMLDOMDocument::load(const CString& source) {
    CString path = source;
    if (path.Left(8).CompareNoCase(u"file:///") == 0) path = path.Mid(7);
    std::ifstream in(qv::ResolvePath(path), std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    bool ok = false;
    // in is false when the file could not be opened; the store then gets an empty document and a
    // parse error.
    if (!in) {
        m_store->Replace(qv::Xml().xmlNewDoc(BAD_CAST "1.0"), false, CString());
        m_store->parseError = u"The system cannot locate the object specified.";
    } else {
        ok = Parse(*m_store, bytes, nullptr, source);
    }
    // Replace swapped the store's document, so this wrapper has to point at the new one.
    m_node = m_store->doc;
    return ok;
}

bool IXMLDOMDocument::loadXML(const CString& text) {
    // The text is already Unicode: whatever encoding its declaration names no longer applies.
    const bool ok = Parse(*m_store, Utf8(text), "UTF-8", CString());
    m_node = m_store->doc;
    return ok;
}

namespace {

// The document's text in the encoding; false when it cannot be written in it.
bool Serialize(xmlDocPtr doc, const char* encoding, std::string& bytes) {
    xmlBufferPtr buffer = qv::Xml().xmlBufferCreate();
    if (!buffer) XmlRaise(E_OUTOFMEMORY);
    xmlSaveCtxtPtr ctxt = qv::Xml().xmlSaveToBuffer(buffer, encoding, 0);
    if (!ctxt) {
        qv::Xml().xmlBufferFree(buffer);
        return false;
    }
    const long written = qv::Xml().xmlSaveDoc(ctxt, doc);
    qv::Xml().xmlSaveClose(ctxt);
    bytes.assign(reinterpret_cast<const char*>(qv::Xml().xmlBufferContent(buffer)), static_cast<std::size_t>(qv::Xml().xmlBufferLength(buffer)));
    qv::Xml().xmlBufferFree(buffer);
    return written >= 0;
}

// True when the bytes read back as a document (nothing is loaded from outside for the test).
bool ReadsBack(const std::string& bytes) {
    // Parsed with no encoding forced, so the bytes must announce their own encoding.
    xmlDocPtr doc = qv::Xml().xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    qv::Xml().xmlFreeDoc(doc);
    return true;
}

}  // namespace

void IXMLDOMDocument::save(const CString& path) {
    xmlDocPtr doc = m_store->doc;
    // A document with no recorded encoding is written as UTF-8.
    const char* encoding = doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
    std::string bytes;
    // An encoding whose output no reader takes back (UTF-7, say) would lose the document: such a
    // document is written in UTF-8, which holds all of it, with a declaration that says so.
    if (!Serialize(doc, encoding, bytes) || !ReadsBack(bytes)) {
        if (!Serialize(doc, "UTF-8", bytes)) XmlRaise(E_FAIL, u"The document cannot be written.");
    }
    // A new file beside the old one, renamed over it only when complete: a failed save keeps the old file.
    const std::string target = qv::ResolvePath(path);
    // The temporary file sits beside the target, named after it with ".saving" added.
    const std::string temp = target + ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // The stream state after flush covers both open and write failures; the partial file is
        // removed before throwing.
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            XmlRaise(kAccessDenied, u"The file cannot be written.");
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        XmlRaise(kAccessDenied, u"The file cannot be written.");
    }
}

// Gives the target a deep copy of this document. The target's old document is retired and its
// m_node refreshed; the URL is left empty.
void IXMLDOMDocument::save(IXMLDOMDocument* target) {
    if (!target) XmlRaise(E_POINTER);
    xmlDocPtr copy = qv::Xml().xmlCopyDoc(m_store->doc, 1);
    if (!copy) XmlRaise(E_OUTOFMEMORY);
    target->m_store->Replace(copy, m_store->declared, CString());
    target->m_node = target->m_store->doc;
}

CString IXMLDOMDocument::Geturl() const { return m_store->url; }

CString IXMLDOMDocument::GetparseErrorReason() const { return m_store->parseError; }

// The root element, or null when the document has none.
IXMLDOMNode* IXMLDOMDocument::GetdocumentElement() { return Wrap(m_store, qv::Xml().xmlDocGetRootElement(m_store->doc)); }

// Text nodes are created empty. Any type other than element, attribute or text throws
// E_INVALIDARG.
IXMLDOMNode* IXMLDOMDocument::createNode(DOMNodeType type, const CString& name, const CString& namespaceUri) {
    switch (type) {
    case NODE_ELEMENT: return createElement(name);
    case NODE_ATTRIBUTE: return createAttribute(name);
    case NODE_TEXT: return createTextNode(CString());
    default: XmlRaise(E_INVALIDARG, u"This node type cannot be created.");
    }
}

namespace {

void CheckName(const std::string& name) {
    // xmlValidateName returns 0 for a valid name; the 0 flag also refuses leading and trailing
    // spaces.
    if (qv::Xml().xmlValidateName(BAD_CAST name.c_str(), 0) != 0) XmlRaise(E_FAIL, u"This name may not contain the character.");
}

}  // namespace

IXMLDOMNode* IXMLDOMDocument::createElement(const CString& name) {
    const std::string n = Utf8(name);
    CheckName(n);
    // The element has no namespace and is an orphan until inserted somewhere.
    xmlNodePtr node = qv::Xml().xmlNewDocNode(m_store->doc, nullptr, BAD_CAST n.c_str(), nullptr);
    if (!node) XmlRaise(E_OUTOFMEMORY);
    m_store->Adopt(node);
    return Wrap(m_store, node);
}

IXMLDOMNode* IXMLDOMDocument::createAttribute(const CString& name) {
    const std::string n = Utf8(name);
    CheckName(n);
    // The attribute has no value and no element; it stays an orphan until setNamedItem places it.
    xmlAttrPtr attr = qv::Xml().xmlNewDocProp(m_store->doc, BAD_CAST n.c_str(), nullptr);
    if (!attr) XmlRaise(E_OUTOFMEMORY);
    m_store->Adopt(reinterpret_cast<xmlNodePtr>(attr));
    return Wrap(m_store, reinterpret_cast<xmlNodePtr>(attr));
}

IXMLDOMNode* IXMLDOMDocument::createTextNode(const CString& text) {
    const std::string t = Utf8(text);
    // Text is not checked; it is stored as given once converted to UTF-8.
    xmlNodePtr node = qv::Xml().xmlNewDocText(m_store->doc, BAD_CAST t.c_str());
    if (!node) XmlRaise(E_OUTOFMEMORY);
    m_store->Adopt(node);
    return Wrap(m_store, node);
}

// ---- lists

IXMLDOMNodeList::IXMLDOMNodeList(std::shared_ptr<DocumentStore> store, std::vector<void*> nodes)
    : m_store(std::move(store)), m_nodes(std::move(nodes)) {}

IXMLDOMNode* IXMLDOMNodeList::Getitem(long index) {
    // Out-of-range indexes, negative ones included, give null rather than throwing.
    if (index < 0 || index >= Getlength()) return nullptr;
    return Wrap(m_store, N(m_nodes[static_cast<std::size_t>(index)]));
}

IXMLDOMNode* IXMLDOMNodeList::nextNode() {
    // m_next only grows: once the end is reached, every later call gives null.
    if (m_next >= m_nodes.size()) return nullptr;
    return Wrap(m_store, N(m_nodes[m_next++]));
}

// ---- attributes

IXMLDOMNamedNodeMap::IXMLDOMNamedNodeMap(std::shared_ptr<DocumentStore> store, void* element)
    : m_store(std::move(store)), m_element(element) {}

long IXMLDOMNamedNodeMap::Getlength() const {
    long count = 0;
    // Counted by walking the element's attributes on every call, so the count follows later
    // changes.
    for (xmlAttrPtr a = N(m_element)->properties; a; a = a->next) ++count;
    return count;
}

IXMLDOMNode* IXMLDOMNamedNodeMap::Getitem(long index) {
    long i = 0;
    // A negative or too-large index never matches and gives null.
    for (xmlAttrPtr a = N(m_element)->properties; a; a = a->next, ++i)
        if (i == index) return Wrap(m_store, reinterpret_cast<xmlNodePtr>(a));
    return nullptr;
}

namespace {

// Matches on the qualified name: "x:id" finds an attribute id whose namespace prefix is x, while
// plain "id" does not.
xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name) {
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        std::string full = reinterpret_cast<const char*>(a->name);
        if (a->ns && a->ns->prefix) full = std::string(reinterpret_cast<const char*>(a->ns->prefix)) + ":" + full;
        if (full == name) return a;
    }
    return nullptr;
}

}  // namespace

IXMLDOMNode* IXMLDOMNamedNodeMap::getNamedItem(const CString& name) {
    return Wrap(m_store, reinterpret_cast<xmlNodePtr>(FindAttribute(N(m_element), Utf8(name))));
}

IXMLDOMNode* IXMLDOMNamedNodeMap::setNamedItem(IXMLDOMNode* attribute) {
    xmlNodePtr attr = Check(attribute);
    if (attr->type != XML_ATTRIBUTE_NODE) XmlRaise(E_INVALIDARG, u"Only an attribute can be stored here.");
    xmlNodePtr element = N(m_element);
    // An attribute already on this element is left as it is.
    if (attr->parent == element) return nullptr;
    if (attr->parent) XmlRaise(E_FAIL, u"The attribute belongs to another element.");
    if (attr->doc != element->doc) {
        // An attribute from another document is copied, and the copy is moved onto this element's
        // document; the original stays where it was.
        attr = reinterpret_cast<xmlNodePtr>(qv::Xml().xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(attr)));
        if (!attr) XmlRaise(E_OUTOFMEMORY);
        qv::Xml().xmlSetTreeDoc(attr, element->doc);
    } else {
        // Same document: the attribute joins the element, so it leaves the orphans.
        m_store->Unorphan(attr);
    }
    auto* a = reinterpret_cast<xmlAttrPtr>(attr);
    a->parent = element;
    a->next = nullptr;
    a->prev = nullptr;
    // A replaced attribute gives up its place to the new one; it stays alive for its holders.
    if (xmlAttrPtr old = FindAttribute(element, reinterpret_cast<const char*>(attr->name))) {
        a->prev = old->prev;
        a->next = old->next;
        if (old->prev) old->prev->next = a;
        else element->properties = a;
        if (old->next) old->next->prev = a;
        // The replaced attribute loses its element and its links, and becomes an orphan so its
        // holders keep a valid node.
        old->parent = nullptr;
        old->prev = old->next = nullptr;
        m_store->Adopt(reinterpret_cast<xmlNodePtr>(old));
        return Wrap(m_store, reinterpret_cast<xmlNodePtr>(old));
    }
    // With nothing to replace, the attribute is appended after the last one, and null is returned.
    if (!element->properties) {
        element->properties = a;
    } else {
        xmlAttrPtr last = element->properties;
        while (last->next) last = last->next;
        last->next = a;
        a->prev = last;
    }
    return nullptr;
}
