// The XML document object model the program's wrappers are written against: documents, nodes,
// node lists and attribute maps with the members and semantics of the version 3.0 DOM they
// expect, on libxml2.
//
// Objects are reference-counted like COM objects: a pointer handed out by a member carries one
// reference for the caller, AddRef/Release adjust it, and the smart pointers below hold one.
// Every node keeps its document alive. Nodes that leave the tree (removed, replaced, created and
// never inserted, or belonging to a document that was loaded over) stay valid until the document
// goes, so a pointer a caller still holds never dangles.
//
// Loading never reads anything but the given file or text: no network, no external entities,
// no document type definitions that declare entities (refused, so no expansion can run away).
// Selections take XPath 1.0 expressions, evaluated with the node as context.
//
// Thread-safety: one document and its nodes belong to one thread at a time.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

namespace qv::xml {
struct DocumentStore;
}

class IXMLDOMDocument;
class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;

// The shared reference count of every object of the model.
class XmlUnknown {
public:
    XmlUnknown() = default;
    XmlUnknown(const XmlUnknown&) = delete;
    XmlUnknown& operator=(const XmlUnknown&) = delete;
    ULONG AddRef() { return ++m_refs; }
    ULONG Release();

protected:
    virtual ~XmlUnknown() = default;

private:
    ULONG m_refs = 1;
};

class IXMLDOMNode : public XmlUnknown {
public:
    // The node's store and its libxml2 node (void* keeps libxml2 out of this header).
    IXMLDOMNode(std::shared_ptr<qv::xml::DocumentStore> store, void* node);

    DOMNodeType GetnodeType() const;
    CString GetnodeTypeString() const;
    CString GetnodeName() const;
    CString GetbaseName() const;
    CString Gettext() const;
    void Puttext(const CString& text);
    CString Getxml() const;

    IXMLDOMNamedNodeMap* Getattributes();
    IXMLDOMNodeList* GetchildNodes();
    IXMLDOMNode* GetparentNode();
    IXMLDOMNode* GetpreviousSibling();
    IXMLDOMNode* GetnextSibling();
    IXMLDOMNode* GetfirstChild();
    IXMLDOMDocument* GetownerDocument();

    // Inserts newChild before refChild (NULL: appended) and returns the inserted node; a node of
    // another document is copied in.
    IXMLDOMNode* insertBefore(IXMLDOMNode* newChild, IXMLDOMNode* refChild);
    IXMLDOMNode* appendChild(IXMLDOMNode* newChild);
    IXMLDOMNode* removeChild(IXMLDOMNode* child);
    IXMLDOMNode* replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild);
    IXMLDOMNode* cloneNode(bool deep);

    // NULL when nothing matches; an expression XPath cannot read raises E_FAIL.
    IXMLDOMNode* selectSingleNode(const CString& expression);
    IXMLDOMNodeList* selectNodes(const CString& expression);

    void* Handle() const { return m_node; }
    const std::shared_ptr<qv::xml::DocumentStore>& Store() const { return m_store; }

protected:
    std::shared_ptr<qv::xml::DocumentStore> m_store;
    void* m_node;
};

class IXMLDOMDocument : public IXMLDOMNode {
public:
    IXMLDOMDocument();
    explicit IXMLDOMDocument(std::shared_ptr<qv::xml::DocumentStore> store);

    void Putasync(bool async) { m_async = async; }
    bool Getasync() const { return m_async; }
    // A path or file URL; false (and the document left empty) when it cannot be read or parsed.
    bool load(const CString& source);
    bool loadXML(const CString& text);
    // Writes the file in the encoding its declaration names (UTF-8 without one); raises on failure.
    void save(const CString& path);
    // Copies this document into target, replacing target's content.
    void save(IXMLDOMDocument* target);
    CString Geturl() const;
    IXMLDOMNode* GetdocumentElement();
    CString GetparseErrorReason() const;

    IXMLDOMNode* createNode(DOMNodeType type, const CString& name, const CString& namespaceUri);
    IXMLDOMNode* createElement(const CString& name);
    IXMLDOMNode* createAttribute(const CString& name);
    IXMLDOMNode* createTextNode(const CString& text);

private:
    bool m_async = true;
};

class IXMLDOMNodeList : public XmlUnknown {
public:
    IXMLDOMNodeList(std::shared_ptr<qv::xml::DocumentStore> store, std::vector<void*> nodes);
    long Getlength() const { return static_cast<long>(m_nodes.size()); }
    IXMLDOMNode* Getitem(long index);
    void reset() { m_next = 0; }
    IXMLDOMNode* nextNode();

private:
    std::shared_ptr<qv::xml::DocumentStore> m_store;
    std::vector<void*> m_nodes;
    std::size_t m_next = 0;
};

class IXMLDOMNamedNodeMap : public XmlUnknown {
public:
    IXMLDOMNamedNodeMap(std::shared_ptr<qv::xml::DocumentStore> store, void* element);
    long Getlength() const;
    IXMLDOMNode* Getitem(long index);
    IXMLDOMNode* getNamedItem(const CString& name);
    // Stores the attribute node, replacing one of the same name; returns the replaced one or NULL.
    IXMLDOMNode* setNamedItem(IXMLDOMNode* attribute);

private:
    std::shared_ptr<qv::xml::DocumentStore> m_store;
    void* m_element;
};

// Holds one reference to an object of the model, as the COM smart pointers do: constructing from
// a raw pointer adopts the caller's reference unless addRef says otherwise, Detach hands it back,
// and calling through an empty pointer raises E_POINTER.
template <class T>
class XmlPtr {
public:
    XmlPtr() = default;
    XmlPtr(std::nullptr_t) {}
    XmlPtr(T* p, bool addRef = false) : m_p(p) {
        if (m_p && addRef) m_p->AddRef();
    }
    XmlPtr(const XmlPtr& other) : m_p(other.m_p) {
        if (m_p) m_p->AddRef();
    }
    XmlPtr(XmlPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~XmlPtr() { Release(); }
    XmlPtr& operator=(XmlPtr other) {
        std::swap(m_p, other.m_p);
        return *this;
    }
    XmlPtr& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    void Attach(T* p) {
        Release();
        m_p = p;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }
    void Release() {
        if (m_p) std::exchange(m_p, nullptr)->Release();
    }
    T* GetInterfacePtr() const { return m_p; }
    T* operator->() const;
    explicit operator bool() const { return m_p != nullptr; }
    friend bool operator==(const XmlPtr& a, std::nullptr_t) { return a.m_p == nullptr; }
    friend bool operator!=(const XmlPtr& a, std::nullptr_t) { return a.m_p != nullptr; }

private:
    T* m_p = nullptr;
};

[[noreturn]] void XmlRaise(HRESULT hr, const char16_t* description = u"");

template <class T>
T* XmlPtr<T>::operator->() const {
    if (!m_p) XmlRaise(E_POINTER);
    return m_p;
}

using IXMLDOMNodePtr = XmlPtr<IXMLDOMNode>;
using IXMLDOMDocumentPtr = XmlPtr<IXMLDOMDocument>;
using IXMLDOMNodeListPtr = XmlPtr<IXMLDOMNodeList>;
using IXMLDOMNamedNodeMapPtr = XmlPtr<IXMLDOMNamedNodeMap>;
