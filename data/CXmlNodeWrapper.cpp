/*
 * Wraps the XML document object model in three classes: a node, a node list and a document, each
 * holding one smart interface pointer. Most getters check IsValid and give empty text, 0 or null
 * on an empty wrapper; the insertion helpers instead raise through XmlRaise on a null pointer. A
 * node wrapper built with autoRelease FALSE detaches its node rather than releasing it, both on
 * destruction and on reassignment. XPath selection turns COM errors into null, while
 * RemoveSelected reports them in a message box. Intermediate results are held in smart pointers,
 * so the references they carry are dropped when each method returns.
 */
#include "data/CXmlNodeWrapper.h"

#include "platform/db/ComError.h"
#include "platform/win/CWinApp.h"

// ---- node

CXmlNodeWrapper::CXmlNodeWrapper() : m_autoRelease(TRUE) {}

CXmlNodeWrapper::CXmlNodeWrapper(IXMLDOMNode* node, BOOL autoRelease) : m_autoRelease(autoRelease), m_xmlnode(node) {}

// Detaching before the member is destroyed leaves a node that the wrapper does not own unreleased.
CXmlNodeWrapper::~CXmlNodeWrapper() {
    if (!m_autoRelease) m_xmlnode.Detach();
}

// Detaching a borrowed node first keeps Attach from releasing it. From here on, the new node is
// owned whatever the earlier flag was.
void CXmlNodeWrapper::operator=(IXMLDOMNode* node) {
    if (!m_autoRelease) m_xmlnode.Detach();
    m_autoRelease = TRUE;
    m_xmlnode.Attach(node);
}

BOOL CXmlNodeWrapper::IsValid() { return m_xmlnode != nullptr; }

IXMLDOMNode* CXmlNodeWrapper::Detach() { return m_xmlnode.Detach(); }

IXMLDOMNode* CXmlNodeWrapper::GetInterface() { return m_xmlnode.GetInterfacePtr(); }

// baseName is the name without any namespace prefix.
CString CXmlNodeWrapper::GetName() { return IsValid() ? m_xmlnode->GetbaseName() : CString(); }

CString CXmlNodeWrapper::GetTypeText() { return IsValid() ? m_xmlnode->GetnodeTypeString() : CString(); }

CString CXmlNodeWrapper::GetText() { return IsValid() ? m_xmlnode->Gettext() : CString(); }

void CXmlNodeWrapper::SetText(LPCTSTR text) {
    if (IsValid()) m_xmlnode->Puttext(text);
}

CString CXmlNodeWrapper::GetXml() { return IsValid() ? m_xmlnode->Getxml() : CString(); }

// Empty text comes back for nodes without an attribute map and for absent attributes alike, so it
// cannot be told apart from an attribute whose value is empty.
CString CXmlNodeWrapper::GetAttribute(LPCTSTR name) {
    if (!IsValid()) return CString();
    IXMLDOMNamedNodeMapPtr attributes(m_xmlnode->Getattributes());
    if (!attributes) return CString();
    IXMLDOMNodePtr attribute(attributes->getNamedItem(name));
    return attribute ? attribute->Gettext() : CString();
}

// Calls through the node without checking it, so the wrapper must hold a node. setNamedItem
// replaces any attribute of the same name, and the node it returns is released at scope end.
void CXmlNodeWrapper::SetAttribute(LPCTSTR name, LPCTSTR value) {
    IXMLDOMNamedNodeMapPtr attributes(m_xmlnode->Getattributes());
    IXMLDOMDocumentPtr document(m_xmlnode->GetownerDocument());
    IXMLDOMNodePtr attribute(document->createAttribute(name));
    attribute->Puttext(value);
    IXMLDOMNodePtr replaced(attributes->setNamedItem(attribute.GetInterfacePtr()));
}

void CXmlNodeWrapper::SetAttribute(LPCTSTR name, long value) {
    CString text;
    text.Format(u"%ld", value);
    SetAttribute(name, static_cast<LPCTSTR>(text));
}

void CXmlNodeWrapper::SetAttribute(LPCTSTR name, short value) {
    CString text;
    text.Format(u"%hd", value);
    SetAttribute(name, static_cast<LPCTSTR>(text));
}

// %f always writes six decimals, so 1.5 becomes "1.500000".
void CXmlNodeWrapper::SetAttribute(LPCTSTR name, double value) {
    CString text;
    text.Format(u"%f", value);
    SetAttribute(name, static_cast<LPCTSTR>(text));
}

void CXmlNodeWrapper::SetAttribute(LPCTSTR name, float value) { SetAttribute(name, static_cast<double>(value)); }

void CXmlNodeWrapper::SetAttribute(LPCTSTR name, bool value) { SetAttribute(name, value ? u"True" : u"False"); }

int CXmlNodeWrapper::GetAttributeCount() {
    if (!IsValid()) return 0;
    IXMLDOMNamedNodeMapPtr attributes(m_xmlnode->Getattributes());
    return attributes ? static_cast<int>(attributes->Getlength()) : 0;
}

// The index follows the attribute map's order; an index out of range gives empty text.
CString CXmlNodeWrapper::GetAttributeName(int index) {
    if (!IsValid()) return CString();
    IXMLDOMNamedNodeMapPtr attributes(m_xmlnode->Getattributes());
    if (!attributes) return CString();
    IXMLDOMNodePtr attribute(attributes->Getitem(index));
    return attribute ? attribute->GetbaseName() : CString();
}

CString CXmlNodeWrapper::GetAttributeText(int index) {
    if (!IsValid()) return CString();
    IXMLDOMNamedNodeMapPtr attributes(m_xmlnode->Getattributes());
    if (!attributes) return CString();
    IXMLDOMNodePtr attribute(attributes->Getitem(index));
    return attribute ? attribute->Gettext() : CString();
}

// Counts every child node, including text and comment nodes, not only elements.
int CXmlNodeWrapper::GetChildCount() {
    if (!IsValid()) return 0;
    IXMLDOMNodeListPtr children(m_xmlnode->GetchildNodes());
    return static_cast<int>(children->Getlength());
}

IXMLDOMNode* CXmlNodeWrapper::GetChild(int index) {
    if (!IsValid()) return nullptr;
    IXMLDOMNodeListPtr children(m_xmlnode->GetchildNodes());
    return children->Getitem(index);
}

// A malformed XPath raises a _com_error, which is turned into null. A valid path that matches
// nothing is also null, so the two cases cannot be told apart.
IXMLDOMNode* CXmlNodeWrapper::SelectSingle(LPCTSTR expression) {
    if (!IsValid()) return nullptr;
    try {
        return m_xmlnode->selectSingleNode(expression);
    } catch (const _com_error&) {
        return nullptr;
    }
}

IXMLDOMNodeList* CXmlNodeWrapper::SelectAll(LPCTSTR expression) {
    if (!IsValid()) return nullptr;
    try {
        return m_xmlnode->selectNodes(expression);
    } catch (const _com_error&) {
        return nullptr;
    }
}

IXMLDOMNode* CXmlNodeWrapper::GetParent() { return IsValid() ? m_xmlnode->GetparentNode() : nullptr; }

IXMLDOMNode* CXmlNodeWrapper::GetPrevious() { return IsValid() ? m_xmlnode->GetpreviousSibling() : nullptr; }

IXMLDOMNode* CXmlNodeWrapper::GetNext() { return IsValid() ? m_xmlnode->GetnextSibling() : nullptr; }

IXMLDOMDocument* CXmlNodeWrapper::GetDocument() { return m_xmlnode->GetownerDocument(); }

// The element is created with an empty namespace URI and stays outside the tree until the caller
// inserts it.
IXMLDOMNode* CXmlNodeWrapper::NewElement(LPCTSTR name) {
    IXMLDOMDocumentPtr document(m_xmlnode->GetownerDocument());
    // A document node is its own owner.
    if (!document) return static_cast<IXMLDOMDocument*>(m_xmlnode.GetInterfacePtr())->createNode(NODE_ELEMENT, name, u"");
    return document->createNode(NODE_ELEMENT, name, u"");
}

// owned takes over the reference of the node passed in. An index at or past the last child finds
// no item, and insertBefore with a null reference appends: with 3 children, index 3 places the
// node fourth.
IXMLDOMNode* CXmlNodeWrapper::InsertAt(int index, IXMLDOMNode* node) {
    IXMLDOMNodePtr owned(node);
    IXMLDOMNodeListPtr children(m_xmlnode->GetchildNodes());
    IXMLDOMNodePtr before(children->Getitem(index));
    return m_xmlnode->insertBefore(owned.GetInterfacePtr(), before.GetInterfacePtr());
}

IXMLDOMNode* CXmlNodeWrapper::InsertChild(int index, LPCTSTR name) { return InsertAt(index, NewElement(name)); }

// cloneNode(true) copies the whole subtree, so node stays where it is in its own tree.
IXMLDOMNode* CXmlNodeWrapper::InsertChildCopy(int index, IXMLDOMNode* node) {
    if (!m_xmlnode || !node) XmlRaise(E_POINTER);
    return InsertAt(index, node->cloneNode(true));
}

IXMLDOMNode* CXmlNodeWrapper::InsertBeforeChild(IXMLDOMNode* refChild, LPCTSTR name) {
    IXMLDOMNodePtr element(NewElement(name));
    return m_xmlnode->insertBefore(element.GetInterfacePtr(), refChild);
}

IXMLDOMNode* CXmlNodeWrapper::InsertAfterChild(IXMLDOMNode* refChild, LPCTSTR name) {
    IXMLDOMNodePtr element(NewElement(name));
    return InsertAfterNode(refChild, element.GetInterfacePtr());
}

// refChild's next sibling is null when refChild is the last child, and insertBefore then appends.
// Unlike InsertAt, node's reference is not taken over here.
IXMLDOMNode* CXmlNodeWrapper::InsertAfterNode(IXMLDOMNode* refChild, IXMLDOMNode* node) {
    if (!m_xmlnode || !refChild) XmlRaise(E_POINTER);
    IXMLDOMNodePtr next(refChild->GetnextSibling());
    return m_xmlnode->insertBefore(node, next.GetInterfacePtr());
}

IXMLDOMNode* CXmlNodeWrapper::RemoveChild(IXMLDOMNode* child) {
    if (!IsValid()) return nullptr;
    return m_xmlnode->removeChild(child);
}

// The DOM call takes the new child first; the displaced old child is released when the method
// ends.
void CXmlNodeWrapper::ReplaceChild(IXMLDOMNode* oldChild, IXMLDOMNode* newChild) {
    if (!IsValid()) return;
    IXMLDOMNodePtr replaced(m_xmlnode->replaceChild(newChild, oldChild));
}

// A failed selection is reported and stops the method. Each selected node is removed from its own
// parent, which may lie anywhere below this node. An error on one node is reported, and the loop
// then moves on to the next.
void CXmlNodeWrapper::RemoveSelected(LPCTSTR expression) {
    if (!IsValid()) return;
    IXMLDOMNodeListPtr selected;
    try {
        selected.Attach(m_xmlnode->selectNodes(expression));
    } catch (const _com_error& e) {
        AfxMessageBox(e.ErrorMessage(), MB_OK);
        return;
    }
    for (long i = 0; i < selected->Getlength(); ++i) {
        try {
            IXMLDOMNodePtr node(selected->Getitem(i));
            IXMLDOMNodePtr parent(node->GetparentNode());
            IXMLDOMNodePtr removed(parent->removeChild(node.GetInterfacePtr()));
        } catch (const _com_error& e) {
            AfxMessageBox(e.ErrorMessage(), MB_OK);
        }
    }
}

// ---- node list

CXmlNodeListWrapper::CXmlNodeListWrapper() = default;

CXmlNodeListWrapper::CXmlNodeListWrapper(IXMLDOMNodeList* list) : m_xmlnodelist(list) {}

CXmlNodeListWrapper::~CXmlNodeListWrapper() = default;

// Attach drops the list held before and takes over the new list's reference.
void CXmlNodeListWrapper::operator=(IXMLDOMNodeList* list) { m_xmlnodelist.Attach(list); }

BOOL CXmlNodeListWrapper::IsValid() { return m_xmlnodelist != nullptr; }

int CXmlNodeListWrapper::GetCount() { return IsValid() ? static_cast<int>(m_xmlnodelist->Getlength()) : 0; }

IXMLDOMNode* CXmlNodeListWrapper::GetItem(int index) { return IsValid() ? m_xmlnodelist->Getitem(index) : nullptr; }

void CXmlNodeListWrapper::Reset() {
    if (IsValid()) m_xmlnodelist->reset();
}

IXMLDOMNode* CXmlNodeListWrapper::GetNextNode() { return IsValid() ? m_xmlnodelist->nextNode() : nullptr; }

// Rewinds the cursor first so that every node is copied whatever GetNextNode had already consumed,
// and leaves it at the end. Each node is deep-cloned under a new "NodeList" root, so the source
// tree is unchanged. The caller receives the document's reference.
IXMLDOMDocument* CXmlNodeListWrapper::ToDocument() {
    if (!IsValid()) return nullptr;
    IXMLDOMDocumentPtr document(new IXMLDOMDocument());
    document->loadXML(u"<NodeList></NodeList>");
    IXMLDOMNodePtr root(document->GetdocumentElement());
    m_xmlnodelist->reset();
    for (IXMLDOMNodePtr node(m_xmlnodelist->nextNode()); node; node = IXMLDOMNodePtr(m_xmlnodelist->nextNode())) {
        IXMLDOMNodePtr copy(node->cloneNode(true));
        IXMLDOMNodePtr appended(root->appendChild(copy.GetInterfacePtr()));
    }
    return document.Detach();
}

// ---- document

CXmlDocumentWrapper::CXmlDocumentWrapper() : m_xmldoc(new IXMLDOMDocument()) {}

CXmlDocumentWrapper::CXmlDocumentWrapper(IXMLDOMDocument* document) : m_xmldoc(document) {}

CXmlDocumentWrapper::~CXmlDocumentWrapper() = default;

BOOL CXmlDocumentWrapper::IsValid() { return m_xmldoc != nullptr; }

IXMLDOMDocument* CXmlDocumentWrapper::Detach() { return m_xmldoc.Detach(); }

// Turning async off makes load return only after parsing ends, so its result reflects the whole
// file.
BOOL CXmlDocumentWrapper::LoadFile(LPCTSTR path) {
    if (!IsValid()) return FALSE;
    m_xmldoc->Putasync(false);
    return m_xmldoc->load(path) ? TRUE : FALSE;
}

BOOL CXmlDocumentWrapper::LoadText(LPCTSTR text) {
    if (!IsValid()) return FALSE;
    return m_xmldoc->loadXML(text) ? TRUE : FALSE;
}

// A null or empty path falls back to the document's URL; FALSE when neither gives a target. Any
// exception from save is caught and also gives FALSE.
BOOL CXmlDocumentWrapper::SaveFile(LPCTSTR path) {
    if (!IsValid()) return FALSE;
    try {
        CString target = path ? CString(path) : CString();
        if (target.IsEmpty()) target = m_xmldoc->Geturl();
        if (target.IsEmpty()) return FALSE;
        m_xmldoc->save(target);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Saving into a second document object gives the caller an independent copy carrying one
// reference.
IXMLDOMDocument* CXmlDocumentWrapper::Copy() {
    if (!IsValid()) return nullptr;
    IXMLDOMDocumentPtr copy(new IXMLDOMDocument());
    m_xmldoc->save(copy.GetInterfacePtr());
    return copy.Detach();
}

IXMLDOMNode* CXmlDocumentWrapper::GetRoot() { return IsValid() ? m_xmldoc->GetdocumentElement() : nullptr; }

CString CXmlDocumentWrapper::GetXml() { return IsValid() ? m_xmldoc->Getxml() : CString(); }

CString CXmlDocumentWrapper::GetUrl() { return m_xmldoc->Geturl(); }
