/*
 * Exposes a copied page snapshot through minimal COM objects: Document implements IHTMLDocument2,
 * and each get_body call builds a new BodyElement that shares the same immutable snapshot through
 * a shared_ptr, so an element keeps the page alive after its document is released. Both classes
 * count references atomically from 1 and delete themselves when Release reaches 0. Every string
 * getter returns a newly allocated BSTR through Out, which the caller then owns.
 */
#include "platform/controls/HtmlDocumentObject.h"

#include <atomic>
#include <memory>

const IID IID_IHTMLDocument2 = {0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
const IID IID_IHTMLElement = {0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

namespace qv {

namespace {

// Returns E_POINTER for a null out pointer and E_OUTOFMEMORY when allocation fails; exactly
// GetLength characters are copied.
HRESULT Out(BSTR* out, const CString& text) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

class BodyElement final : public IHTMLElement {
public:
    explicit BodyElement(std::shared_ptr<const HtmlDocumentSnapshot> page) : m_page(std::move(page)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        // IUnknown and IDispatch queries return the same IHTMLElement pointer as IHTMLElement
        // does, so identity checks through IUnknown hold.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement) {
            *object = static_cast<IHTMLElement*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    HRESULT get_tagName(BSTR* text) override { return Out(text, CString(u"BODY")); }
    HRESULT get_outerHTML(BSTR* text) override { return Out(text, m_page->bodyHtml); }
    HRESULT get_innerHTML(BSTR* text) override { return Out(text, m_page->innerHtml); }
    HRESULT get_innerText(BSTR* text) override { return Out(text, m_page->text); }

private:
    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<const HtmlDocumentSnapshot> m_page;
};

class Document final : public IHTMLDocument2 {
public:
    // The snapshot is copied once here, so later changes to the caller's snapshot do not reach
    // this document.
    explicit Document(const HtmlDocumentSnapshot& page) : m_page(std::make_shared<HtmlDocumentSnapshot>(page)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLDocument2) {
            *object = static_cast<IHTMLDocument2*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    HRESULT get_body(IHTMLElement** body) override {
        if (!body) return E_POINTER;
        *body = new BodyElement(m_page);
        return S_OK;
    }
    HRESULT get_title(BSTR* text) override { return Out(text, m_page->title); }
    HRESULT get_URL(BSTR* text) override { return Out(text, m_page->url); }

private:
    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<const HtmlDocumentSnapshot> m_page;
};

}  // namespace

IHTMLDocument2* CreateHtmlDocumentObject(const HtmlDocumentSnapshot& snapshot) { return new Document(snapshot); }

}  // namespace qv
