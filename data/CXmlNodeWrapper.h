// CString-based wrappers of the XML document object model: a node, a node list and a document.
// Results that are objects come out as plain pointers carrying one reference for the caller,
// who usually wraps them again; a wrapper made from such a pointer takes that reference over.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/xml/XmlDom.h"

class CXmlNodeWrapper {
public:
    CXmlNodeWrapper();
    // Takes over the caller's reference; with autoRelease FALSE the wrapper never releases it
    // (the caller keeps it, e.g. a node still held by another wrapper).
    CXmlNodeWrapper(IXMLDOMNode* node, BOOL autoRelease = TRUE);
    virtual ~CXmlNodeWrapper();
    CXmlNodeWrapper(const CXmlNodeWrapper&) = delete;
    CXmlNodeWrapper& operator=(const CXmlNodeWrapper&) = delete;
    // Holds a new node (taking over its reference); the held one is released first.
    void operator=(IXMLDOMNode* node);

    BOOL IsValid();
    IXMLDOMNode* Detach();
    IXMLDOMNode* GetInterface();
    CString GetName();
    CString GetTypeText();
    CString GetText();
    void SetText(LPCTSTR text);
    CString GetXml();

    CString GetAttribute(LPCTSTR name);
    void SetAttribute(LPCTSTR name, LPCTSTR value);
    void SetAttribute(LPCTSTR name, long value);
    void SetAttribute(LPCTSTR name, short value);
    void SetAttribute(LPCTSTR name, double value);
    void SetAttribute(LPCTSTR name, float value);
    void SetAttribute(LPCTSTR name, bool value);
    int GetAttributeCount();
    CString GetAttributeName(int index);
    CString GetAttributeText(int index);

    int GetChildCount();
    IXMLDOMNode* GetChild(int index);
    IXMLDOMNode* SelectSingle(LPCTSTR expression);
    IXMLDOMNodeList* SelectAll(LPCTSTR expression);
    IXMLDOMNode* GetParent();
    IXMLDOMNode* GetPrevious();
    IXMLDOMNode* GetNext();
    IXMLDOMDocument* GetDocument();

    IXMLDOMNode* InsertChild(int index, LPCTSTR name);
    IXMLDOMNode* InsertChildCopy(int index, IXMLDOMNode* node);
    IXMLDOMNode* InsertBeforeChild(IXMLDOMNode* refChild, LPCTSTR name);
    IXMLDOMNode* InsertAfterChild(IXMLDOMNode* refChild, LPCTSTR name);
    IXMLDOMNode* InsertAfterNode(IXMLDOMNode* refChild, IXMLDOMNode* node);
    IXMLDOMNode* RemoveChild(IXMLDOMNode* child);
    void ReplaceChild(IXMLDOMNode* oldChild, IXMLDOMNode* newChild);
    void RemoveSelected(LPCTSTR expression);

private:
    IXMLDOMNode* NewElement(LPCTSTR name);
    IXMLDOMNode* InsertAt(int index, IXMLDOMNode* node);

    BOOL m_autoRelease;
    IXMLDOMNodePtr m_xmlnode;
};

class CXmlNodeListWrapper {
public:
    CXmlNodeListWrapper();
    // Takes over the caller's reference.
    CXmlNodeListWrapper(IXMLDOMNodeList* list);
    virtual ~CXmlNodeListWrapper();
    CXmlNodeListWrapper(const CXmlNodeListWrapper&) = delete;
    CXmlNodeListWrapper& operator=(const CXmlNodeListWrapper&) = delete;
    void operator=(IXMLDOMNodeList* list);

    BOOL IsValid();
    int GetCount();
    IXMLDOMNode* GetItem(int index);
    void Reset();
    IXMLDOMNode* GetNextNode();
    IXMLDOMDocument* ToDocument();

private:
    IXMLDOMNodeListPtr m_xmlnodelist;
};

class CXmlDocumentWrapper {
public:
    CXmlDocumentWrapper();
    // Takes over the caller's reference.
    CXmlDocumentWrapper(IXMLDOMDocument* document);
    virtual ~CXmlDocumentWrapper();
    CXmlDocumentWrapper(const CXmlDocumentWrapper&) = delete;
    CXmlDocumentWrapper& operator=(const CXmlDocumentWrapper&) = delete;

    BOOL IsValid();
    IXMLDOMDocument* Detach();
    BOOL LoadFile(LPCTSTR path);
    BOOL LoadText(LPCTSTR text);
    BOOL SaveFile(LPCTSTR path = u"");
    IXMLDOMDocument* Copy();
    IXMLDOMNode* GetRoot();
    CString GetXml();
    CString GetUrl();

private:
    IXMLDOMDocumentPtr m_xmldoc;
};
