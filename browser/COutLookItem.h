// One node of the navigation pane (a catalogue folder row), owned by the main window. The pages
// it points to belong to the main window's page cache, not to the item.
#pragma once

#include "platform/base/CString.h"

#include <atomic>
#include <cstddef>
#include <utility>

class CWnd;

// A text that many items hold alike: copies share one string, and an empty text holds nothing.
// A catalogue names a handful of navigation pictures for many thousands of nodes, and most nodes
// have no address: a full string in each item would take as much memory as the rest of it.
class SharedText {
public:
    SharedText() = default;
    SharedText(CString text) : m_shared(text.IsEmpty() ? nullptr : new Shared{{1}, std::move(text)}) {}
    SharedText(const char16_t* text) : SharedText(CString(text)) {}
    SharedText(const SharedText& o) noexcept : m_shared(o.m_shared) {
        if (m_shared) m_shared->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText& operator=(const SharedText& o) noexcept {
        SharedText copy(o);
        std::swap(m_shared, copy.m_shared);
        return *this;
    }
    ~SharedText() {
        if (m_shared && m_shared->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_shared;
    }
    operator const CString&() const { return m_shared ? m_shared->text : Empty(); }
    const CString& GetText() const { return *this; }
    const char16_t* GetString() const { return GetText().GetString(); }
    int GetLength() const { return GetText().GetLength(); }
    BOOL IsEmpty() const { return !m_shared; }

private:
    struct Shared {
        std::atomic<int> refs;
        CString text;
    };
    static const CString& Empty() {
        static const CString empty;
        return empty;
    }
    Shared* m_shared = nullptr;
};

// A text kept in one store that all items share: texts lie one after another in large blocks, a
// block going when its last text goes. A catalogue's tree names a hundred thousand folders at
// once; a string of its own per name would be an allocation each, and twice the memory.
class StoredText {
public:
    StoredText() = default;
    StoredText(const CString& text) { Assign(text.GetString(), text.GetLength()); }
    StoredText(const char16_t* text);
    StoredText(const StoredText& o) { Assign(o.GetString(), o.GetLength()); }
    StoredText(StoredText&& o) noexcept : m_text(std::exchange(o.m_text, nullptr)) {}
    StoredText& operator=(const StoredText& o);
    StoredText& operator=(StoredText&& o) noexcept {
        std::swap(m_text, o.m_text);
        return *this;
    }
    ~StoredText() { Release(); }
    const char16_t* GetString() const { return m_text ? m_text : u""; }  // terminated
    operator const char16_t*() const { return GetString(); }
    operator CString() const { return CString(GetString(), GetLength()); }
    int GetLength() const;
    BOOL IsEmpty() const { return !m_text; }

private:
    void Assign(const char16_t* text, int length);
    void Release();
    const char16_t* m_text = nullptr;  // in the store, after its length; null for an empty text
};

class COutLookItem {
public:
    // Items come from a pool of their own: the tree of a large catalogue makes one per folder at
    // start-up, a hundred thousand and more, all at once.
    static void* operator new(std::size_t size);
    static void operator delete(void* item, std::size_t size);

    int ID = -1;
    // Stays -1 for the tabs of the tab pane, whose query does not read it.
    int ParentId = -1;
    // Navigation icon path, placeholders already replaced.
    SharedText Image;
    int Type = -1;
    int Link = -1;
    StoredText FolderName;
    // Placeholders replaced, trailing backslashes removed.
    SharedText Url;
    // The page on show while the item is selected.
    CWnd* CurrentPage = nullptr;
    // The first page created for the item.
    CWnd* FirstPage = nullptr;
};
