// "SysTreeView32": a tree of items with text, images and item data; buttons and dotted lines,
// expanding and collapsing, one selected item, hit tests, scrolling by rows. The user's selection
// and expansion are told to the parent (TVN_SELCHANGING/TVN_SELCHANGED, TVN_ITEMEXPANDING/
// TVN_ITEMEXPANDED, NM_CLICK, NM_DBLCLK, NM_RCLICK); TVM_EXPAND itself tells nothing, as on Windows.
#include "platform/controls/CommCtrl.h"
#include "platform/controls/CommonPainter.h"
#include "platform/controls/ControlNotify.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ItemView.h"
#include "platform/gdi/CDC.h"
#include "platform/sys/SlotPool.h"
#include "platform/win/WindowClass.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace qv {

namespace {

// A node is linked to its parent and siblings; the nodes and their texts live in the tree's own
// stores (below): a catalogue of a hundred thousand nodes takes some dozens of large blocks
// instead of several small allocations per node, and they go all at once.
struct Node {
    // For the tree's root sentinel this is null; for top-level nodes it is the sentinel, where
    // Level and Shown stop.
    Node* parent = nullptr;
    Node* first = nullptr;  // children
    Node* last = nullptr;
    Node* next = nullptr;   // siblings
    Node* prev = nullptr;
    LPARAM param = 0;
    // Empty texts point at a shared literal and take no store space.
    const char16_t* text = u"";  // terminated; kept by the tree's text store
    int length = 0;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    int children = 0;   // cChildren as the program set it (1: show a button before children exist)
    bool live = false;  // false for a free slot of the node store
};

// A handle is the node's address; NodeOf checks it against the store before use.
HTREEITEM HandleOf(const Node* n) { return reinterpret_cast<HTREEITEM>(const_cast<Node*>(n)); }
std::u16string_view TextOf(const Node* n) { return std::u16string_view(n->text, static_cast<size_t>(n->length)); }

// The nodes, from a pool that grows with the tree. A handle is valid when it points at a slot of
// the pool that holds a live node; a deleted node's slot serves a later one.
class NodeStore {
public:
    // Builds a node in a free or new slot of the pool; its links stay null until Insert links it.
    Node* Make() {
        Node* n = new (m_pool.Take()) Node();
        n->live = true;
        return n;
    }
    // Clears live before giving the slot back, so Holds refuses handles to it until Make reuses
    // the slot.
    void Release(Node* n) {
        n->live = false;
        m_pool.Give(n);
    }
    // Both tests are needed: the address must be a slot of the pool, and that slot must hold a
    // live node.
    bool Holds(const void* p) const { return m_pool.Holds(p) && static_cast<const Node*>(p)->live; }
    size_t Count() const { return m_pool.Count(); }
    // Every node gone: the blocks go too (a tree that is filled again starts small).
    void Clear() { m_pool.Clear(); }

private:
    SlotPool m_pool{sizeof(Node), 16384};
};

// The node texts, one after another in large blocks. A text that is replaced or deleted leaves
// its place unused until the store is packed again, which happens when the unused places
// outgrow the used ones.
class TextStore {
public:
    TextStore() = default;
    // Moving hands over the blocks and leaves the source empty, so its destructor frees nothing
    // that moved.
    TextStore(TextStore&& o) noexcept { *this = std::move(o); }
    TextStore& operator=(TextStore&& o) noexcept {
        if (this != &o) {
            // Frees this store's own blocks first, so any texts that pointed into them must
            // already point elsewhere.
            Clear();
            m_blocks = std::move(o.m_blocks);
            m_total = o.m_total;
            m_used = o.m_used;
            o.m_blocks.clear();
            o.m_total = o.m_used = 0;
        }
        return *this;
    }
    ~TextStore() { Clear(); }

    // Appends the text with a terminator and returns where it lives. The pointer stays good until
    // Clear or until packing replaces the store. An empty text takes no space.
    const char16_t* Add(std::u16string_view text) {
        if (text.empty()) return u"";
        const size_t need = text.size() + 1;
        // A text that doesn't fit in the rest of the last block starts a new block. That leftover
        // space stays unused and counts only in m_total.
        if (m_blocks.empty() || m_blocks.back().used + need > m_blocks.back().size) {
            // Doubling: a large tree's texts reach blocks of whole large pages.
            const size_t asked = std::max<size_t>(need, std::min<size_t>(kMaxBlock, std::max<size_t>(kMinBlock, m_total)));
            // The size FilledBlockSize reports for the request is what m_total counts and what
            // FreeFilledBlock is later given.
            const size_t size = FilledBlockSize(asked * sizeof(char16_t)) / sizeof(char16_t);  // every unit the block has
            auto* units = static_cast<char16_t*>(AllocateFilledBlock(size * sizeof(char16_t)));
            if (!units) throw std::bad_alloc();
            m_blocks.push_back(Block{units, size, 0});
            m_total += size;
        }
        Block& block = m_blocks.back();
        char16_t* at = block.units + block.used;
        std::copy(text.begin(), text.end(), at);
        at[text.size()] = 0;
        block.used += need;
        m_used += need;
        return at;
    }
    // Counts a node's text, with its terminator, as unused; the space comes back only when the
    // store is packed. Empty texts were never counted.
    void Drop(const Node* n) {
        if (n->length > 0) m_used -= static_cast<size_t>(n->length) + 1;
    }
    // Packing is due once the store is larger than one minimum block and live texts fill less than
    // a quarter of it. With 8192 units in total, 2000 used packs and 2100 does not.
    bool WantsPacking() const { return m_total > kMinBlock && m_used < m_total / 4; }
    void Clear() {
        for (const Block& b : m_blocks) FreeFilledBlock(b.units, b.size * sizeof(char16_t));
        m_blocks.clear();
        m_total = m_used = 0;
    }

private:
    static constexpr size_t kMinBlock = 1024;
    static constexpr size_t kMaxBlock = 1024 * 1024;  // units: 2 MB
    struct Block {
        char16_t* units;
        size_t size;
        size_t used;
    };
    std::vector<Block> m_blocks;
    size_t m_total = 0;  // units in all blocks
    size_t m_used = 0;   // units of live texts
};

class TreeView : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleResize(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleVScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleHScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseWheel(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleInsertItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDeleteItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleShowItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMetrics(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleImageList(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetNextItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSelectItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSortChildren(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleColors(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    // TVI_ROOT and null map to null, and so does any handle the store does not hold; callers that
    // accept the root use m_root themselves.
    Node* NodeOf(HTREEITEM h) const {
        if (h == TVI_ROOT || !h) return nullptr;
        return m_nodes.Holds(h) ? reinterpret_cast<Node*>(h) : nullptr;
    }
    // Whether a node seen before a notification is still in the tree (the parent may delete it).
    bool Live(const Node* n) const { return n && m_nodes.Holds(n); }
    // Read fresh on each call, so a style change takes effect at the next layout or paint.
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(m_hwnd, GWL_STYLE)); }
    // A node shows a button when it has children or when cChildren promised some.
    bool HasButton(const Node* n) const { return n->first || n->children > 0; }
    bool Expanded(const Node* n) const { return (n->state & TVIS_EXPANDED) != 0; }
    // Top-level nodes are level 0.
    int Level(const Node* n) const {
        int l = 0;
        for (Node* p = n->parent; p != &m_root; p = p->parent) ++l;
        return l;
    }
    // With lines or buttons at the root, every level moves one indent to the right: a level-2 node
    // with indent 19 starts at 57 instead of 38.
    int IndentOf(const Node* n) const {
        bool rootLines = (Style() & TVS_LINESATROOT) && (Style() & (TVS_HASLINES | TVS_HASBUTTONS));
        return (Level(n) + (rootLines ? 1 : 0)) * m_indent;
    }
    // Whether the node has a row: every node above it is expanded.
    bool Shown(const Node* n) const {
        for (const Node* p = n->parent; p && p != &m_root; p = p->parent)
            if (!Expanded(p)) return false;
        return true;
    }
    // Zero when there is no image list.
    CSize ImageSize() const {
        int cx = 0, cy = 0;
        if (m_images && ImageList_GetIconSize(m_images, &cx, &cy)) return CSize(cx, cy);
        return CSize();
    }
    void Rebuild();   // the rows shown, the row height, the scroll bars
    void UpdateHorizontal();
    // A linear search over the rows; -1 when the node has no row.
    int RowOf(const Node* n) const {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i] == n) return static_cast<int>(i);
        return -1;
    }
    // Rows above m_top get negative tops; every row spans the full client width.
    CRect RowRect(int row) const {
        CRect client;
        GetClientRect(m_hwnd, &client);
        int top = (row - m_top) * m_rowHeight;
        return CRect(0, top, client.right, top + m_rowHeight);
    }
    CRect LabelRect(const Node* n, int row) const;
    CRect IconRect(const Node* n, int row) const;
    Node* HitTest(CPoint p, UINT* flags) const;
    int TextWidth(std::u16string_view text) const;

    LRESULT Notify(UINT code, UINT action, Node* oldNode, Node* newNode, CPoint at = CPoint());
    bool Select(Node* n, UINT action);
    bool Expand(Node* n, UINT code, bool notify, UINT action = TVC_UNKNOWN);
    Node* Insert(const TVINSERTSTRUCT& in);
    void Delete(Node* n);
    void Unlink(Node* n);
    void SetText(Node* n, LPCTSTR text);
    void EnsureVisible(Node* n);
    Node* Next(Node* n, UINT code) const;
    void Paint(CDC& dc);
    void OnButtonDown(UINT message, CPoint p);
    void OnKeyDown(UINT vk);
    void Click(UINT code) { SendSimpleNotify(m_hwnd, code); }

    // Set by WindowProc on every message, before any handler uses it.
    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
    // The sentinel: it is never in the stores, and its children are the top-level items.
    Node m_root;
    NodeStore m_nodes;
    TextStore m_texts;
    int m_deleting = 0;  // depth of TVM_DELETEITEM (its notifications may delete more)
    // The shown nodes in display order, indexed by row number and refilled by Rebuild.
    std::vector<Node*> m_rows;
    // The caret item, or null; Select keeps its TVIS_SELECTED bit in step.
    Node* m_selected = nullptr;
    // Highlighted whether or not the control has focus; cleared when its node is deleted.
    Node* m_dropHilite = nullptr;
    HIMAGELIST m_images = nullptr;
    HIMAGELIST m_stateImages = nullptr;
    // Pixels per level; TVM_SETINDENT keeps it at 8 or more.
    int m_indent = 19;
    int m_rowHeight = 16;
    // Set by TVM_SETITEMHEIGHT; 0 or less lets Rebuild compute the height.
    int m_fixedRowHeight = -1;
    // Index in m_rows of the row drawn at the top of the client area.
    int m_top = 0;
    // Pixels by which the horizontal scroll bar shifts the content left.
    int m_scrollX = 0;
    COLORREF m_bk = CLR_NONE;   // CLR_NONE: the system window colour, as TVM_GETBKCOLOR reports it
    COLORREF m_text = CLR_NONE;
    bool m_focused = false;
    // The button-down message whose matching button-up sends a click, or 0 when none is pending.
    UINT m_pressed = 0;
};

// Measures text with the control font on a window DC; used for label widths and the horizontal
// extent.
int TreeView::TextWidth(std::u16string_view text) const {
    HDC dc = GetDC(m_hwnd);
    SelectObject(dc, static_cast<HGDIOBJ>(FontOr(m_font)));
    SIZE s{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &s);
    ReleaseDC(m_hwnd, dc);
    return s.cx;
}

// Refills m_rows in preorder, then recomputes the row height, clamps m_top, sets both scroll bars
// and invalidates the window. Almost every change to the tree ends here.
void TreeView::Rebuild() {
    m_rows.clear();
    std::vector<Node*> stack;
    // Children go onto the stack from last to first, so the first child comes off first and rows
    // follow display order.
    for (Node* k = m_root.last; k; k = k->prev) stack.push_back(k);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        m_rows.push_back(n);
        if (Expanded(n))
            for (Node* k = n->last; k; k = k->prev) stack.push_back(k);
    }
    HDC dc = GetDC(m_hwnd);
    SelectObject(dc, static_cast<HGDIOBJ>(FontOr(m_font)));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(m_hwnd, dc);
    // A fixed height wins. Otherwise the row is the tallest of font height plus 3, image height
    // plus 1, and 16: a 13-pixel font with 20-pixel images gives 21.
    m_rowHeight = m_fixedRowHeight > 0 ? m_fixedRowHeight : std::max({static_cast<int>(tm.tmHeight) + 3, ImageSize().cy + 1, 16});
    // Wider items than the client scroll sideways (the bar's height counts before the rows'
    // page is known), unless the style says no.
    UpdateHorizontal();
    CRect client;
    GetClientRect(m_hwnd, &client);
    // Counts full rows only, and at least one.
    int page = std::max(1, client.Height() / m_rowHeight);
    int rows = static_cast<int>(m_rows.size());
    // With 50 rows and a page of 20, m_top may go from 0 to 30, so the last page is always full.
    m_top = std::clamp(m_top, 0, std::max(0, rows - page));
    if (!(Style() & TVS_NOSCROLL)) {
        bool need = rows > page;
        ShowScrollBar(m_hwnd, SB_VERT, need);
        if (need) {
            SCROLLINFO si;
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            // The range covers every row and the page is the visible row count, so the thumb's
            // position is m_top.
            si.nMax = rows - 1;
            si.nPage = static_cast<UINT>(page);
            si.nPos = m_top;
            SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
        } else {
            m_top = 0;
        }
    }
    UpdateHorizontal();   // the vertical bar may have taken some of the width
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void TreeView::UpdateHorizontal() {
    if (Style() & (TVS_NOSCROLL | TVS_NOHSCROLL)) {
        m_scrollX = 0;
        return;
    }
    int widest = 0;
    const int icon = m_images ? ImageSize().cx + 3 : 0;
    // Every shown row is measured on each call, so the cost grows with the number of rows shown.
    for (Node* n : m_rows) widest = std::max(widest, IndentOf(n) + icon + TextWidth(TextOf(n)) + 6);
    CRect client;
    GetClientRect(m_hwnd, &client);
    const bool need = widest > client.Width();
    // The bar is switched only when its state must change; showing or hiding it changes the client
    // area, so the size is read again.
    if (need != ((GetWindowLongPtr(m_hwnd, GWL_STYLE) & WS_HSCROLL) != 0)) {
        ShowScrollBar(m_hwnd, SB_HORZ, need);
        GetClientRect(m_hwnd, &client);
    }
    if (!need) {
        m_scrollX = 0;
        return;
    }
    // With a widest row of 500 and a client 300 wide, m_scrollX stays within 0 to 200.
    m_scrollX = std::clamp(m_scrollX, 0, std::max(0, widest - static_cast<int>(client.Width())));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = widest - 1;
    si.nPage = static_cast<UINT>(client.Width());
    si.nPos = m_scrollX;
    SetScrollInfo(m_hwnd, SB_HORZ, &si, TRUE);
}

// The icon slot starts at the node's indent, shifted by the horizontal scroll. It is 3 pixels
// wider than an image, or empty without an image list.
CRect TreeView::IconRect(const Node* n, int row) const {
    CRect r = RowRect(row);
    int x = IndentOf(n) - m_scrollX;
    return CRect(x, r.top, x + (m_images ? ImageSize().cx + 3 : 0), r.bottom);
}

// Follows the icon and is the text width plus 6; Paint draws the text 3 pixels in from each side.
CRect TreeView::LabelRect(const Node* n, int row) const {
    CRect icon = IconRect(n, row);
    return CRect(icon.right, icon.top, icon.right + TextWidth(TextOf(n)) + 6, icon.bottom);
}

// Returns the node at a client point and a TVHT_ code in flags. A point outside the client gets
// only the outside flags; a point below the last row gets TVHT_NOWHERE.
Node* TreeView::HitTest(CPoint p, UINT* flags) const {
    CRect client;
    GetClientRect(m_hwnd, &client);
    UINT f = 0;
    if (p.y < 0) f |= TVHT_ABOVE;
    if (p.y >= client.bottom) f |= TVHT_BELOW;
    if (p.x < 0) f |= TVHT_TOLEFT;
    if (p.x >= client.right) f |= TVHT_TORIGHT;
    if (f) {
        if (flags) *flags = f;
        return nullptr;
    }
    // With row height 16, m_top 10 and y 40, the row is 12.
    int row = m_top + p.y / std::max(1, m_rowHeight);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        if (flags) *flags = TVHT_NOWHERE;
        return nullptr;
    }
    Node* n = m_rows[static_cast<size_t>(row)];
    CRect icon = IconRect(n, row), label = LabelRect(n, row);
    // The button zone is one indent wide, centred half an indent left of the icon: with indent 19
    // and the icon at 38 it spans 20 to 37.
    int buttonX = icon.left - m_indent / 2;
    // The same condition Paint uses to draw a button, so a click can only hit a button that is
    // drawn.
    bool button = HasButton(n) && (Style() & TVS_HASBUTTONS) && (Level(n) > 0 || (Style() & TVS_LINESATROOT));
    if (button && p.x >= buttonX - m_indent / 2 && p.x < buttonX + m_indent / 2) f = TVHT_ONITEMBUTTON;
    else if (p.x < icon.left) f = TVHT_ONITEMINDENT;
    else if (p.x < icon.right) f = TVHT_ONITEMICON;
    else if (p.x < label.right) f = TVHT_ONITEMLABEL;
    else f = TVHT_ONITEMRIGHT;
    if (flags) *flags = f;
    return n;
}

// Sends an NMTREEVIEW to the parent, filling the old and new items only when they are given.
// Returns the parent's answer, which TVN_SELCHANGING and TVN_ITEMEXPANDING treat as a veto.
LRESULT TreeView::Notify(UINT code, UINT action, Node* oldNode, Node* newNode, CPoint at) {
    NMTREEVIEW nm;
    nm.action = action;
    auto fill = [](TVITEM& item, Node* n) {
        if (!n) return;
        item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = HandleOf(n);
        item.lParam = n->param;
        item.state = n->state;
        item.iImage = n->image;
        item.iSelectedImage = n->selectedImage;
    };
    fill(nm.itemOld, oldNode);
    fill(nm.itemNew, newNode);
    nm.ptDrag = at;
    return SendNotify(m_hwnd, code, nm);
}

// Moves the caret, with TVN_SELCHANGING before and TVN_SELCHANGED after; a nonzero answer to the
// first cancels. Selecting the current item only scrolls it into view and notifies nothing; null
// clears the selection.
bool TreeView::Select(Node* n, UINT action) {
    if (n == m_selected) {
        if (n) EnsureVisible(n);
        return true;
    }
    Node* old = m_selected;
    if (Notify(TVN_SELCHANGING, action, old, n)) return false;
    // The parent's handler may have destroyed the window or deleted the new item.
    if (!IsWindow(m_hwnd) || (n && !Live(n))) return false;
    // The old item may have been deleted too; it is then neither changed nor reported.
    if (Live(old)) old->state &= ~TVIS_SELECTED;
    m_selected = n;
    if (n) {
        n->state |= TVIS_SELECTED;
        EnsureVisible(n);
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
    Notify(TVN_SELCHANGED, action, Live(old) ? old : nullptr, n);
    return true;
}

// Opens, closes or toggles a node and rebuilds the rows. With notify, the parent gets
// TVN_ITEMEXPANDING, which can veto, and then TVN_ITEMEXPANDED. Returns false for a null node, an
// unknown code, a veto or an item with no button.
bool TreeView::Expand(Node* n, UINT code, bool notify, UINT action) {
    if (!n) return false;
    bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !Expanded(n));
    if (code != TVE_EXPAND && code != TVE_COLLAPSE && code != TVE_TOGGLE) return false;
    // Already in the asked state: returns true only if the node has children.
    if (expand == Expanded(n)) return n->first != nullptr;
    // An item with nothing under it cannot open, as on Windows.
    if (expand && !HasButton(n)) return false;
    UINT act = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify && Notify(TVN_ITEMEXPANDING, act, nullptr, n)) return false;
    // The parent may have deleted the node in its handler.
    if (!Live(n)) return false;
    if (expand) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else n->state &= ~TVIS_EXPANDED;
    Rebuild();
    if (notify) Notify(TVN_ITEMEXPANDED, act, nullptr, n);
    // A selection hidden by collapsing moves to the collapsed item.
    if (!expand && m_selected && Live(n)) {
        for (Node* p = m_selected->parent; p; p = p->parent)
            if (p == n) {
                Select(n, action);
                break;
            }
    }
    return true;
}

// Replaces a node's text in the store and counts the old one as unused; null and
// LPSTR_TEXTCALLBACK become empty text. This may pack the store, which moves every text.
void TreeView::SetText(Node* n, LPCTSTR text) {
    m_texts.Drop(n);
    std::u16string_view view;
    if (text && text != LPSTR_TEXTCALLBACK) view = text;
    n->text = m_texts.Add(view);
    n->length = static_cast<int>(view.size());
    if (!m_texts.WantsPacking()) return;
    // Texts replaced or deleted again and again: the live ones move into a store of their own
    // size (the node itself too when it is not in the tree yet).
    TextStore packed;
    // Insert sets the text before linking the node, so a node without a parent would not be
    // reached by the walk below.
    if (!n->parent) n->text = packed.Add(TextOf(n));
    // A preorder walk without a stack: go down to the first child if there is one, else to the
    // next sibling of the nearest node that has one, stopping after the last top-level subtree.
    for (Node* p = m_root.first; p;) {
        p->text = packed.Add(TextOf(p));
        if (p->first) {
            p = p->first;
            continue;
        }
        while (p && !p->next) p = p->parent == &m_root ? nullptr : p->parent;
        if (p) p = p->next;
    }
    // The assignment frees the old blocks, which is why every live text was moved first.
    m_texts = std::move(packed);
}

// Links a new node under its parent at the requested place and returns it, or returns null when
// the parent handle is not a live node.
Node* TreeView::Insert(const TVINSERTSTRUCT& in) {
    Node* parent = in.hParent == TVI_ROOT || !in.hParent ? &m_root : NodeOf(in.hParent);
    if (!parent) return nullptr;
    Node* node = m_nodes.Make();
    const TVITEM& it = in.item;
    if (it.mask & TVIF_TEXT) SetText(node, it.pszText);
    if (it.mask & TVIF_IMAGE) node->image = it.iImage;
    if (it.mask & TVIF_SELECTEDIMAGE) node->selectedImage = it.iSelectedImage;
    if (it.mask & TVIF_PARAM) node->param = it.lParam;
    // The selected bit is never taken from the caller; only Select sets it, with its
    // notifications.
    if (it.mask & TVIF_STATE) node->state = it.state & it.stateMask & ~TVIS_SELECTED;
    if (it.mask & TVIF_CHILDREN) node->children = it.cChildren;
    node->parent = parent;
    // Read before linking, to tell whether this insert gives the parent a new button.
    const bool hadButton = HasButton(parent);
    // The node goes after `after`; null puts it first.
    Node* after = parent->last;
    if (in.hInsertAfter == TVI_FIRST) {
        after = nullptr;
    } else if (in.hInsertAfter == TVI_SORT) {
        after = nullptr;
        // TVI_SORT puts the node after the last leading child whose text is not greater, in
        // code-unit order. Children "a" and "c" with a new "b" put it after "a"; equal texts keep
        // insertion order.
        for (Node* k = parent->first; k && TextOf(k).compare(TextOf(node)) <= 0; k = k->next) after = k;
    } else if (in.hInsertAfter != TVI_LAST && in.hInsertAfter) {
        // A handle that is not a child of this parent leaves the node last, as TVI_LAST does.
        Node* named = NodeOf(in.hInsertAfter);
        if (named && named->parent == parent) after = named;
    }
    // Links in both directions: the following node's prev (or the parent's last) and the preceding
    // node's next (or the parent's first).
    node->prev = after;
    node->next = after ? after->next : parent->first;
    (node->next ? node->next->prev : parent->last) = node;
    (after ? after->next : parent->first) = node;
    // A node beneath a collapsed parent adds no row (a catalogue fills thousands of those at
    // start-up); only the parent's button may appear, if the parent has a row.
    if (Shown(node)) Rebuild();
    else if (!hadButton && Shown(parent)) InvalidateRect(m_hwnd, nullptr, TRUE);
    return node;
}

// Takes a node out of its sibling list and frees its text and its slot. Its children must already
// be gone.
void TreeView::Unlink(Node* n) {
    Node* parent = n->parent;
    (n->prev ? n->prev->next : parent->first) = n->next;
    (n->next ? n->next->prev : parent->last) = n->prev;
    m_texts.Drop(n);
    m_nodes.Release(n);
}

// Deletes a node and everything below it, last and deepest first. The parent gets TVN_DELETEITEM
// for each node before it is unlinked. Deleting the root deletes every top-level node.
void TreeView::Delete(Node* n) {
    if (n == &m_root) {
        while (m_root.last) Delete(m_root.last);
        return;
    }
    while (Live(n) && n->last) Delete(n->last);
    // Sent before unlinking, so the parent can still read the item's data.
    Notify(TVN_DELETEITEM, 0, n, nullptr);
    if (!Live(n)) return;
    Node* parent = n->parent;
    // The selection moves to a neighbour, as the user would see it move.
    Node* next = nullptr;
    if (m_selected == n) {
        next = n->next ? n->next : n->prev;
        if (!next && parent != &m_root) next = parent;
        // Cleared now so the Select at the end sees a change and notifies; by then the old item is
        // gone.
        m_selected = nullptr;
    }
    if (m_dropHilite == n) m_dropHilite = nullptr;
    // Read before unlinking, while the parent links still stand.
    const bool shown = Shown(n);
    Unlink(n);
    // Rows change only when the node had one; the parent's button may go.
    if (shown) Rebuild();
    else if (!HasButton(parent) && Shown(parent)) InvalidateRect(m_hwnd, nullptr, TRUE);
    if (next) Select(next, TVC_UNKNOWN);
}

// Opens every closed ancestor without notifications, then scrolls so the node's row is on the
// page. Row 15 with a page of 10 and m_top 0 moves m_top to 6.
void TreeView::EnsureVisible(Node* n) {
    for (Node* p = n->parent; p && p != &m_root; p = p->parent)
        if (!Expanded(p)) {
            p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        }
    // The rows must include the node before RowOf can find it; the second Rebuild applies the new
    // m_top.
    Rebuild();
    int row = RowOf(n);
    CRect client;
    GetClientRect(m_hwnd, &client);
    int page = std::max(1, client.Height() / m_rowHeight);
    if (row < m_top) m_top = row;
    else if (row >= m_top + page) m_top = row - page + 1;
    Rebuild();
}

// Answers TVM_GETNEXTITEM. Codes that need no item are answered first, and a null item with
// TVGN_CHILD means the top level.
Node* TreeView::Next(Node* n, UINT code) const {
    switch (code) {
    case TVGN_ROOT: return m_root.first;
    case TVGN_CARET: return m_selected;
    case TVGN_DROPHILITE: return m_dropHilite;
    case TVGN_FIRSTVISIBLE: return m_top < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(m_top)] : nullptr;
    case TVGN_LASTVISIBLE: return m_rows.empty() ? nullptr : m_rows.back();
    default: break;
    }
    if (!n) return code == TVGN_CHILD ? Next(nullptr, TVGN_ROOT) : nullptr;
    switch (code) {
    case TVGN_NEXT: return n->next;
    case TVGN_PREVIOUS: return n->prev;
    case TVGN_PARENT: return n->parent == &m_root ? nullptr : n->parent;
    case TVGN_CHILD: return n->first;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        // Visible neighbours are the adjacent rows, whether or not they are scrolled into view.
        int row = RowOf(n);
        if (row < 0) return nullptr;
        row += code == TVGN_NEXTVISIBLE ? 1 : -1;
        return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)] : nullptr;
    }
    default: return nullptr;
    }
}

// Draws rows from m_top downward: lines, button, image, then the label with its selection and
// focus.
void TreeView::Paint(CDC& dc) {
    CRect client;
    GetClientRect(m_hwnd, &client);
    COLORREF bk = m_bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_bk;
    CommonPainter::Fill(dc, client, bk);
    HGDIOBJ oldFont = dc.SelectObject(static_cast<HGDIOBJ>(FontOr(m_font)));
    dc.SetBkMode(TRANSPARENT);
    DWORD style = Style();
    COLORREF lineColour = GetSysColor(COLOR_BTNSHADOW);
    bool rootLines = (style & TVS_LINESATROOT) != 0;
    CSize image = ImageSize();
    // One partial row past the page: a client 100 high with rows of 16 draws 7 rows.
    int last = std::min(static_cast<int>(m_rows.size()), m_top + client.Height() / std::max(1, m_rowHeight) + 1);
    for (int row = m_top; row < last; ++row) {
        Node* n = m_rows[static_cast<size_t>(row)];
        CRect r = RowRect(row), icon = IconRect(n, row), label = LabelRect(n, row);
        int mid = r.top + r.Height() / 2;
        int level = Level(n);
        bool drawsConnector = level > 0 || rootLines;
        if (style & TVS_HASLINES) {
            int bx = icon.left - m_indent / 2;
            if (drawsConnector) {
                CommonPainter::DottedLine(dc, bx, mid, icon.left - 2, mid, lineColour);
                bool hasNext = Next(n, TVGN_NEXT) != nullptr;
                // The vertical line reaches the row's top when something is above it (a parent or
                // an earlier sibling), and its bottom when a later sibling follows.
                bool hasPrev = n->parent != &m_root || Next(n, TVGN_PREVIOUS) != nullptr;
                CommonPainter::DottedLine(dc, bx, hasPrev ? r.top : mid, bx, hasNext ? r.bottom - 1 : mid, lineColour);
            }
            // The vertical lines of the ancestors that have more siblings below.
            int x = bx;
            for (Node* p = n->parent; p && p != &m_root; p = p->parent) {
                x -= m_indent;
                if (p->parent == &m_root && !rootLines) break;
                if (Next(p, TVGN_NEXT)) CommonPainter::DottedLine(dc, x, r.top, x, r.bottom - 1, lineColour);
            }
        }
        if ((style & TVS_HASBUTTONS) && HasButton(n) && drawsConnector)
            CommonPainter::TreeButton(dc, CPoint(icon.left - m_indent / 2, mid), Expanded(n));
        // A TVIS_SELECTED bit set by TVM_SETITEM highlights an item too, besides the caret item.
        bool selected = n == m_selected || (n->state & TVIS_SELECTED);
        // Without focus, a selection shows only with TVS_SHOWSELALWAYS; the drop target always
        // shows.
        bool lit = (selected && (m_focused || (style & TVS_SHOWSELALWAYS))) || n == m_dropHilite;
        if (m_images) {
            int index = selected ? n->selectedImage : n->image;
            ImageList_Draw(m_images, index, dc.m_hDC, icon.left, r.top + (r.Height() - image.cy) / 2, ILD_TRANSPARENT);
        }
        COLORREF text = m_text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : m_text;
        if (lit) {
            bool active = m_focused || n == m_dropHilite;
            CommonPainter::Fill(dc, label, CommonPainter::SelectionBack(active));
            text = CommonPainter::SelectionText(active);
        }
        // A disabled window draws all text grey, over the selection colour as well.
        dc.SetTextColor(IsWindowEnabled(m_hwnd) ? text : GetSysColor(COLOR_GRAYTEXT));
        CRect t = label;
        t.DeflateRect(3, 0);
        dc.DrawText(n->text, n->length, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (selected && m_focused) CommonPainter::FocusRect(dc, label);
    }
    dc.SelectObject(oldFont);
}

// Takes focus first. That may run code that destroys the window, so the window is checked before
// going on.
void TreeView::OnButtonDown(UINT message, CPoint p) {
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    if (!IsWindow(m_hwnd)) return;
    UINT flags = 0;
    Node* n = HitTest(p, &flags);
    bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    // A left click on a button toggles the node and notifies the parent.
    if (left && n && (flags & TVHT_ONITEMBUTTON)) {
        Expand(n, TVE_TOGGLE, true, TVC_BYMOUSE);
    } else if (left && n && ((flags & TVHT_ONITEM) || (Style() & TVS_FULLROWSELECT))) {
        Select(n, TVC_BYMOUSE);
        if (IsWindow(m_hwnd) && message == WM_LBUTTONDBLCLK) {
            // The parent may take the double click for itself; otherwise it opens or closes the item.
            if (!SendSimpleNotify(m_hwnd, NM_DBLCLK) && Live(n)) Expand(n, TVE_TOGGLE, true, TVC_BYMOUSE);
            return;
        }
    } else if (message == WM_LBUTTONDBLCLK) {
        SendSimpleNotify(m_hwnd, NM_DBLCLK);
        return;
    }
    if (!IsWindow(m_hwnd)) return;
    // A double click is recorded as a press so the next button-up sends NM_CLICK. Capture makes
    // sure the button-up arrives even when the mouse is released outside.
    m_pressed = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message;
    SetCapture(m_hwnd);
}

// TVN_KEYDOWN goes out first, and the parent's handler may destroy the window. Keys then move the
// caret through m_rows with notifications; an empty tree ignores them.
void TreeView::OnKeyDown(UINT vk) {
    NMTVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(vk);
    SendNotify(m_hwnd, TVN_KEYDOWN, nm);
    if (!IsWindow(m_hwnd) || m_rows.empty()) return;
    Node* n = m_selected;
    int row = n ? RowOf(n) : -1;
    // Clamped to the rows: with no selection, Down goes to row 0.
    auto go = [&](int r) {
        r = std::clamp(r, 0, static_cast<int>(m_rows.size()) - 1);
        Select(m_rows[static_cast<size_t>(r)], TVC_BYKEYBOARD);
    };
    switch (vk) {
    case VK_DOWN: go(row + 1); break;
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(static_cast<int>(m_rows.size()) - 1); break;
    // Right opens a closed item that has a button; on an open one it moves to the first child.
    case VK_RIGHT:
        if (n && HasButton(n) && !Expanded(n)) Expand(n, TVE_EXPAND, true, TVC_BYKEYBOARD);
        else if (n && n->first) Select(n->first, TVC_BYKEYBOARD);
        break;
    // Left closes an open item; on a closed one it moves to the parent, except at the top level.
    case VK_LEFT:
        if (n && Expanded(n)) Expand(n, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
        else if (n && n->parent != &m_root) Select(n->parent, TVC_BYKEYBOARD);
        break;
    case VK_RETURN: SendSimpleNotify(m_hwnd, NM_RETURN); break;
    default: break;
    }
}

// Lays out the still empty tree once, so the row height and scroll bars are set before any item
// arrives.
LRESULT TreeView::HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Rebuild();
    return 0;
}

LRESULT TreeView::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // Row height and text widths depend on the font.
        Rebuild();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// Size and style both affect the page, the scroll bars and the indents, so the rows are rebuilt;
// the default handling still runs.
LRESULT TreeView::HandleResize(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Rebuild();
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return EraseItemView(h, wParam, m_bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_bk);
    case WM_PAINT: return PaintItemView(h, message, wParam, [this](CDC& dc) { Paint(dc); });
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return ItemViewFocusChanged(h, m_focused, message == WM_SETFOCUS);
}

LRESULT TreeView::HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Claims the arrow keys and characters from the dialog manager so they reach WM_KEYDOWN here.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT TreeView::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    OnButtonDown(message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return 0;
}

LRESULT TreeView::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        // Copied first because ReleaseCapture sends WM_CAPTURECHANGED, which clears m_pressed.
        UINT pressed = m_pressed;
        m_pressed = 0;
        if (GetCapture() == h) ReleaseCapture();
        if (pressed == WM_LBUTTONDOWN && message == WM_LBUTTONUP) Click(NM_CLICK);
        if (pressed == WM_RBUTTONDOWN && message == WM_RBUTTONUP) {
            // If the parent does not handle NM_RCLICK and the window still exists, a
            // WM_CONTEXTMENU follows, in screen coordinates.
            if (!SendSimpleNotify(h, NM_RCLICK) && IsWindow(h)) {
                POINT s{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ClientToScreen(h, &s);
                SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(s.x, s.y));
            }
        }
        return 0;
    }
    // Capture lost during a press: no click follows.
    case WM_CAPTURECHANGED: m_pressed = 0; return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    OnKeyDown(static_cast<UINT>(wParam));
    return 0;
}

LRESULT TreeView::HandleVScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(h, SB_VERT, &si);
    // m_top may go out of range here; Rebuild clamps it, so SB_BOTTOM just asks for the row count.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: --m_top; break;
    case SB_LINEDOWN: ++m_top; break;
    case SB_PAGEUP: m_top -= std::max(1, static_cast<int>(si.nPage)); break;
    case SB_PAGEDOWN: m_top += std::max(1, static_cast<int>(si.nPage)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: m_top = si.nTrackPos; break;
    case SB_TOP: m_top = 0; break;
    case SB_BOTTOM: m_top = static_cast<int>(m_rows.size()); break;
    default: return 0;
    }
    Rebuild();
    return 0;
}

LRESULT TreeView::HandleHScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(h, SB_HORZ, &si);
    switch (LOWORD(wParam)) {
    // A line is 8 pixels; UpdateHorizontal clamps the result.
    case SB_LINELEFT: m_scrollX -= 8; break;
    case SB_LINERIGHT: m_scrollX += 8; break;
    case SB_PAGELEFT: m_scrollX -= std::max(1, static_cast<int>(si.nPage)); break;
    case SB_PAGERIGHT: m_scrollX += std::max(1, static_cast<int>(si.nPage)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: m_scrollX = si.nTrackPos; break;
    case SB_LEFT: m_scrollX = 0; break;
    case SB_RIGHT: m_scrollX = si.nMax; break;
    default: return 0;
    }
    Rebuild();
    return 0;
}

LRESULT TreeView::HandleMouseWheel(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Three rows per notch of 120, with integer division, so smaller deltas do nothing: -240
    // scrolls down six rows.
    m_top -= GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
    Rebuild();
    return 0;
}

LRESULT TreeView::HandleInsertItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null lParam inserts nothing and returns a null handle.
    return lParam ? reinterpret_cast<LRESULT>(HandleOf(Insert(*reinterpret_cast<const TVINSERTSTRUCT*>(lParam)))) : 0;
}

LRESULT TreeView::HandleDeleteItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto item = reinterpret_cast<HTREEITEM>(lParam);
    Node* n = item == TVI_ROOT || !item ? &m_root : NodeOf(item);
    if (!n) return FALSE;
    // A TVN_DELETEITEM handler may send TVM_DELETEITEM again, so the depth is counted.
    ++m_deleting;
    Delete(n);
    // The last node gone, its stores go too; not while a notification of an outer deletion
    // still holds nodes.
    if (--m_deleting == 0 && m_nodes.Count() == 0) {
        m_nodes.Clear();
        m_texts.Clear();
    }
    return TRUE;
}

LRESULT TreeView::HandleShowItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Keeps the low two bits, which hold the collapse, expand or toggle code; other flag bits are
    // dropped.
    case TVM_EXPAND: return Expand(NodeOf(reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam) & 3, false);
    case TVM_ENSUREVISIBLE: {
        Node* n = NodeOf(reinterpret_cast<HTREEITEM>(lParam));
        if (!n) return FALSE;
        EnsureVisible(n);
        return TRUE;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return FALSE;
        // The RECT arrives holding the item handle in its first bytes. A nonzero wParam asks for
        // the label only; an item without a row gives FALSE.
        Node* n = NodeOf(*reinterpret_cast<HTREEITEM*>(r));
        int row = n ? RowOf(n) : -1;
        if (row < 0) return FALSE;
        *r = wParam ? LabelRect(n, row) : RowRect(row);
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* ht = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!ht) return 0;
        ht->hItem = HandleOf(HitTest(ht->pt, &ht->flags));
        return reinterpret_cast<LRESULT>(ht->hItem);
    }
    case TVM_GETVISIBLECOUNT: {
        CRect client;
        GetClientRect(h, &client);
        // Counts full rows only.
        return client.Height() / std::max(1, m_rowHeight);
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandleMetrics(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TVM_GETCOUNT: return static_cast<LRESULT>(m_nodes.Count());
    case TVM_GETINDENT: return m_indent;
    case TVM_SETINDENT:
        m_indent = std::max(static_cast<int>(wParam), 8);
        Rebuild();
        return 0;
    case TVM_SETITEMHEIGHT: {
        int old = m_rowHeight;
        // Uses the signed low word: -1 or 0 returns to the computed height, since Rebuild uses a
        // fixed height only above 0. Returns the height in use before the call.
        m_fixedRowHeight = static_cast<short>(LOWORD(wParam));
        Rebuild();
        return old;
    }
    case TVM_GETITEMHEIGHT: return m_rowHeight;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandleImageList(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? m_stateImages : m_images);
    case TVM_SETIMAGELIST: {
        // TVSIL_STATE sets the state list; any other wParam sets the normal list. Returns the
        // previous list.
        HIMAGELIST& slot = wParam == TVSIL_STATE ? m_stateImages : m_images;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        Rebuild();
        return reinterpret_cast<LRESULT>(old);
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandleGetNextItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto item = reinterpret_cast<HTREEITEM>(lParam);
    Node* n = NodeOf(item);
    // A stale handle is refused only for codes that read the item; null and TVI_ROOT reach Next as
    // null.
    if (!n && item && item != TVI_ROOT && wParam != TVGN_ROOT && wParam != TVGN_CARET && wParam != TVGN_DROPHILITE &&
        wParam != TVGN_FIRSTVISIBLE && wParam != TVGN_LASTVISIBLE)
        return 0;
    return reinterpret_cast<LRESULT>(HandleOf(Next(n, static_cast<UINT>(wParam))));
}

LRESULT TreeView::HandleSelectItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto item = reinterpret_cast<HTREEITEM>(lParam);
    Node* n = NodeOf(item);
    // A stale handle fails; null with TVGN_CARET clears the selection.
    if (item && !n) return FALSE;
    if (wParam == TVGN_CARET) return Select(n, TVC_UNKNOWN);
    if (wParam == TVGN_DROPHILITE) {
        m_dropHilite = n;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    // Opens the node's ancestors and puts its row at the top. Rebuild clamps m_top, so near the
    // end the row may sit lower.
    if (wParam == TVGN_FIRSTVISIBLE && n) {
        EnsureVisible(n);
        m_top = std::max(0, RowOf(n));
        Rebuild();
        return TRUE;
    }
    return FALSE;
}

LRESULT TreeView::HandleGetItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TVM_GETITEM: {
        auto* it = reinterpret_cast<TVITEM*>(lParam);
        Node* n = it ? NodeOf(it->hItem) : nullptr;
        if (!n) return FALSE;
        // Copies at most cchTextMax-1 units plus a terminator: "Documents" with cchTextMax 5 gives
        // "Docu".
        if ((it->mask & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
            const int copied = std::min(n->length, it->cchTextMax - 1);
            std::copy(n->text, n->text + copied, it->pszText);
            it->pszText[copied] = 0;
        }
        if (it->mask & TVIF_IMAGE) it->iImage = n->image;
        if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n->selectedImage;
        if (it->mask & TVIF_PARAM) it->lParam = n->param;
        // A zero stateMask reports all 16 low state bits.
        if (it->mask & TVIF_STATE) it->state = n->state & (it->stateMask ? it->stateMask : 0xFFFF);
        if (it->mask & TVIF_CHILDREN) it->cChildren = n->first ? 1 : (n->children > 0 ? 1 : 0);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        Node* n = NodeOf(reinterpret_cast<HTREEITEM>(wParam));
        return n ? (n->state & static_cast<UINT>(lParam)) : 0;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TreeView::HandleSetItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* it = reinterpret_cast<const TVITEM*>(lParam);
    Node* n = it ? NodeOf(it->hItem) : nullptr;
    if (!n) return FALSE;
    if (it->mask & TVIF_TEXT) SetText(n, it->pszText);
    if (it->mask & TVIF_IMAGE) n->image = it->iImage;
    if (it->mask & TVIF_SELECTEDIMAGE) n->selectedImage = it->iSelectedImage;
    if (it->mask & TVIF_PARAM) n->param = it->lParam;
    if (it->mask & TVIF_CHILDREN) n->children = it->cChildren;
    // The selected state bit only highlights the item: the selected item itself changes by
    // TVM_SELECTITEM or the user, which are told to the parent.
    if (it->mask & TVIF_STATE) n->state = (n->state & ~it->stateMask) | (it->state & it->stateMask);
    // Item data and pictures change no row: a repaint shows them.
    if (it->mask & (TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN)) Rebuild();
    else InvalidateRect(m_hwnd, nullptr, TRUE);
    return TRUE;
}

// Reorders only the direct children, with a stable code-unit comparison of their texts, so "B"
// comes before "a" and equal texts keep their order. The sibling links are then rebuilt from the
// sorted list.
LRESULT TreeView::HandleSortChildren(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto item = reinterpret_cast<HTREEITEM>(lParam);
    Node* n = item == TVI_ROOT || !item ? &m_root : NodeOf(item);
    if (!n) return FALSE;
    std::vector<Node*> kids;
    for (Node* k = n->first; k; k = k->next) kids.push_back(k);
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) { return TextOf(a) < TextOf(b); });
    Node* prev = nullptr;
    for (Node* k : kids) {
        k->prev = prev;
        (prev ? prev->next : n->first) = k;
        prev = k;
    }
    if (prev) prev->next = nullptr;
    n->last = prev;
    Rebuild();
    return TRUE;
}

LRESULT TreeView::HandleColors(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TVM_SETBKCOLOR: {
        COLORREF old = m_bk;
        m_bk = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        // CLR_NONE means the system colour, and it is reported as -1.
        return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(m_bk == CLR_NONE ? static_cast<COLORREF>(-1) : m_bk);
    case TVM_SETTEXTCOLOR: {
        COLORREF old = m_text;
        m_text = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(m_text == CLR_NONE ? static_cast<COLORREF>(-1) : m_text);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// Stores the handle first, so helpers that use m_hwnd work from the first message on.
LRESULT TreeView::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    m_hwnd = h;
    switch (message) {
    case WM_CREATE: return HandleCreate(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_SIZE:
    case WM_STYLECHANGED: return HandleResize(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocus(h, message, wParam, lParam);
    case WM_GETDLGCODE: return HandleGetDlgCode(h, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return HandleButtonDown(h, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CAPTURECHANGED: return HandleButtonUp(h, message, wParam, lParam);
    case WM_KEYDOWN: return HandleKeyDown(h, message, wParam, lParam);
    case WM_VSCROLL: return HandleVScroll(h, message, wParam, lParam);
    case WM_HSCROLL: return HandleHScroll(h, message, wParam, lParam);
    case WM_MOUSEWHEEL: return HandleMouseWheel(h, message, wParam, lParam);
    case TVM_INSERTITEM: return HandleInsertItem(h, message, wParam, lParam);
    case TVM_DELETEITEM: return HandleDeleteItem(h, message, wParam, lParam);
    case TVM_EXPAND:
    case TVM_ENSUREVISIBLE: return HandleShowItem(h, message, wParam, lParam);
    case TVM_GETITEMRECT:
    case TVM_HITTEST:
    case TVM_GETVISIBLECOUNT: return HandleGeometry(h, message, wParam, lParam);
    case TVM_GETCOUNT:
    case TVM_GETINDENT:
    case TVM_SETINDENT:
    case TVM_SETITEMHEIGHT:
    case TVM_GETITEMHEIGHT: return HandleMetrics(h, message, wParam, lParam);
    case TVM_GETIMAGELIST:
    case TVM_SETIMAGELIST: return HandleImageList(h, message, wParam, lParam);
    case TVM_GETNEXTITEM: return HandleGetNextItem(h, message, wParam, lParam);
    case TVM_SELECTITEM: return HandleSelectItem(h, message, wParam, lParam);
    case TVM_GETITEM:
    case TVM_GETITEMSTATE: return HandleGetItem(h, message, wParam, lParam);
    case TVM_SETITEM: return HandleSetItem(h, message, wParam, lParam);
    case TVM_SORTCHILDREN: return HandleSortChildren(h, message, wParam, lParam);
    case TVM_SETBKCOLOR:
    case TVM_GETBKCOLOR:
    case TVM_SETTEXTCOLOR:
    case TVM_GETTEXTCOLOR: return HandleColors(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace

void RegisterTreeViewClass() {
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK, which OnButtonDown handles.
    RegisterControlClass<TreeView>(WC_TREEVIEW, CS_DBLCLKS, -1, LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace qv
