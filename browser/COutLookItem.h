// One node of the navigation pane (a catalogue folder row), owned by the main window. The pages
// it points to belong to the main window's page cache, not to the item.
#pragma once

#include "platform/base/CString.h"

#include <cstddef>
#include <memory>
#include <utility>

class CWnd;

// A text that many items hold alike: copies share one string. A catalogue names a handful of
// navigation pictures for many thousands of nodes, and a full path for each node would take as
// much memory as the node itself.
class SharedText {
public:
    SharedText() = default;
    SharedText(CString text) : m_text(text.IsEmpty() ? nullptr : std::make_shared<const CString>(std::move(text))) {}
    SharedText(const char16_t* text) : SharedText(CString(text)) {}
    operator const CString&() const { return m_text ? *m_text : Empty(); }
    const CString& GetText() const { return *this; }
    const char16_t* GetString() const { return GetText().GetString(); }
    int GetLength() const { return GetText().GetLength(); }
    BOOL IsEmpty() const { return GetText().IsEmpty(); }

private:
    static const CString& Empty() {
        static const CString empty;
        return empty;
    }
    std::shared_ptr<const CString> m_text;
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
    CString FolderName;
    // Placeholders replaced, trailing backslashes removed.
    CString Url;
    // The page on show while the item is selected.
    CWnd* CurrentPage = nullptr;
    // The first page created for the item.
    CWnd* FirstPage = nullptr;
};
