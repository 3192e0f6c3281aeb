/*
 * Keeps every window as a Window record in a slot table and hands out handles that encode the slot
 * and a generation count, so a handle to a destroyed window is not found again after its slot is
 * reused. Create and Destroy build and tear down windows with the Windows message sequence, and
 * Send goes to the attached CWnd or to the class procedure; since a handler may destroy windows,
 * the code looks the handle up again after sends before touching the record. Children and
 * top-level windows sit in ordered lists that give the z-order, the front of a list being on top.
 * Painting gathers invalid areas in per-window cairo regions and a paint queue, and Compose paints
 * what is due and copies each window's surface and its visible children into one picture per
 * top-level window, with the caret and layered alpha applied.
 */
#include "platform/win/WindowManager.h"

#include "platform/win/Host.h"
#include "platform/win/WinApi.h"

#include <cairo.h>

#include <algorithm>

namespace qv {


// Defined with CWnd: hands a message to the CWnd attached to a window (its message map first).
LRESULT DispatchToCWnd(CWnd* wnd, HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// Defined with CWnd: the window is gone; the object lets go of the handle and may delete itself.
void DetachAfterNcDestroy(CWnd* wnd);
void DeleteTempWnd(std::unique_ptr<CWnd, TempWndDeleter>& temp);
void AttachHandle(CWnd* wnd, HWND h);
// Defined with the dialog manager: the default push button follows the focus.
void DialogFocusMoved(HWND focus);

namespace {

// The low 24 bits of a handle hold the slot plus one and the bits above hold the generation; slot
// 2 with generation 5 gives (5 << 24) | 3 = 83886083.
constexpr int kSlotBits = 24;
constexpr uint64_t kSlotMask = (uint64_t(1) << kSlotBits) - 1;

// Adding one to the slot keeps every handle nonzero, even slot 0 with generation 0, since Find
// treats zero as no window.
HWND MakeHandle(size_t slot, uint32_t generation) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>((uint64_t(generation) << kSlotBits) | (slot + 1)));
}

// True when w is root or below it along the parent links; a null w gives false.
bool IsInSubtree(const Window* root, const Window* w) {
    for (; w; w = w->parent)
        if (w == root) return true;
    return false;
}

}  // namespace

WindowManager& WindowManager::Get() {
    static WindowManager* manager = new WindowManager();  // lives as long as the process
    return *manager;
}

WindowManager::WindowManager() = default;

Host& WindowManager::HostRef() { return GetHost(); }

ULONGLONG WindowManager::Now() const { return GetHost().Now(); }

// Decodes the slot from the low bits and then requires the stored window's handle to equal h, so a
// stale handle whose slot now holds a newer generation gives null.
Window* WindowManager::Find(HWND h) const {
    auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
    if (v == 0) return nullptr;
    uint64_t slot = (v & kSlotMask);
    if (slot == 0 || slot > m_slots.size()) return nullptr;
    const Slot& s = m_slots[slot - 1];
    if (!s.window || s.window->handle != h) return nullptr;
    return s.window.get();
}

// Find still returns windows that DestroyTree has marked, so their WM_DESTROY and WM_NCDESTROY can
// be delivered; this variant hides them from calls that must not act on a dying window.
Window* WindowManager::FindLive(HWND h) const {
    Window* w = Find(h);
    return (w && !w->destroying) ? w : nullptr;
}

// Reuses the most recently freed slot first; its generation was already raised by Free, so the new
// handle differs from every handle the slot gave out before.
Window* WindowManager::Allocate() {
    size_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = m_slots.size();
        m_slots.emplace_back();
    }
    Slot& s = m_slots[slot];
    s.window = std::make_unique<Window>();
    s.window->handle = MakeHandle(slot, s.generation);
    return s.window.get();
}

// Precondition: w is still in its slot. The record is deleted here, so w must not be used
// afterwards, and raising the generation makes every copy of the old handle fail in Find.
void WindowManager::Free(Window* w) {
    auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(w->handle));
    size_t slot = static_cast<size_t>((v & kSlotMask) - 1);
    Slot& s = m_slots[slot];
    ++s.generation;
    if (s.generation >= (uint32_t(1) << 31)) s.generation = 1;  // after two billion windows in one slot
    s.window.reset();
    m_freeSlots.push_back(static_cast<uint32_t>(slot));
}

// ---- creation and destruction ----

HWND WindowManager::Create(DWORD exStyle, LPCTSTR className, LPCTSTR name, DWORD style, int x, int y, int cx,
                           int cy, HWND parent, UINT id, LPVOID param, CWnd* attach) {
    // An unknown class fails before any slot is taken.
    const WindowClassInfo* cls = FindWindowClass(className);
    if (!cls) return nullptr;
    Window* parentW = nullptr;
    Window* ownerW = nullptr;
    // A child needs a live parent; for a top-level window the parent argument names the owner,
    // which is climbed to its top-level ancestor, and an owner that is not live leaves the window
    // without one.
    if (style & WS_CHILD) {
        parentW = FindLive(parent);
        if (!parentW) return nullptr;
    } else if (parent) {
        ownerW = FindLive(parent);
        while (ownerW && ownerW->parent) ownerW = ownerW->parent;
    }
    // The same value as CW_USEDEFAULT. A top-level default goes 40 pixels into the work area at
    // three quarters of its size: a 1920x1040 work area at (0,0) gives (40,40) and 1440x780. y
    // follows only when x is defaulted, cy only when cx is.
    constexpr int kUseDefault = static_cast<int>(0x80000000);
    if (!parentW) {
        CRect work = GetHost().WorkArea();
        if (x == kUseDefault) { x = work.left + 40; y = work.top + 40; }
        if (cx == kUseDefault) { cx = work.Width() * 3 / 4; cy = work.Height() * 3 / 4; }
    } else {
        if (x == kUseDefault) x = y = 0;
        if (cx == kUseDefault) cx = cy = 0;
    }

    Window* w = Allocate();
    HWND h = w->handle;
    w->wndClass = cls;
    // WS_VISIBLE is kept back until the creation messages have run; the end of Create shows the
    // window through Show.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    // Only children keep the id; cs.hMenu below still carries it either way.
    w->id = parentW ? id : 0;
    w->text = name ? CString(name) : CString();
    w->parent = parentW;
    w->owner = ownerW;
    // Negative sizes become zero-wide or zero-high rectangles.
    w->rect = CRect(x, y, x + (cx > 0 ? cx : 0), y + (cy > 0 ? cy : 0));
    if (cls->factory) w->procObject = cls->factory();
    else w->proc = cls->proc ? cls->proc : &::DefWindowProc;
    if (parentW) {
        parentW->children.push_back(w);  // a new child goes to the bottom: template order is tab order
    } else {
        auto pos = m_topLevel.begin();
        if (!(exStyle & WS_EX_TOPMOST))
            while (pos != m_topLevel.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
        m_topLevel.insert(pos, w);
    }
    // The CWnd is attached before any message, so through Send its message map already receives
    // WM_GETMINMAXINFO and WM_NCCREATE.
    w->cwnd = attach;
    if (attach) AttachHandle(attach, h);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hwndParent = parent;
    cs.cx = cx; cs.cy = cy; cs.x = x; cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = name;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));

    // Send drops messages to a window whose created flag is false, so the flag is raised just for
    // WM_GETMINMAXINFO and lowered again until WM_NCCREATE.
    if (!parentW || (style & WS_THICKFRAME)) {
        MINMAXINFO mmi{};
        CRect work = GetHost().WorkArea();
        mmi.ptMaxSize = POINT{work.Width(), work.Height()};
        mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        w->created = true;
        Send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        w->created = false;
        // The requested size is kept within the tracking limits only for windows a user could size.
        if (style & WS_THICKFRAME) {
            // The upper bound is raised to at least the minimum so clamp always gets a valid
            // range; a width of 50 with limits 100 and 1000 becomes 100.
            int ncx = std::clamp<int>(w->rect.Width(), mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
            int ncy = std::clamp<int>(w->rect.Height(), mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
            w->rect.right = w->rect.left + ncx;
            w->rect.bottom = w->rect.top + ncy;
        }
    }
    w->created = true;
    // A zero answer to WM_NCCREATE fails creation and tears the half-made window down.
    if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        Destroy(h);
        return nullptr;
    }
    // The WM_NCCREATE handler may have destroyed the window itself.
    if (!Find(h)) return nullptr;
    // The client rectangle is computed after WM_NCCREATE and before WM_CREATE, so WM_CREATE
    // handlers see its real size.
    RecalcClient(w);
    if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        Destroy(h);
        return nullptr;
    }
    if (!(w = FindLive(h))) return nullptr;
    // A new window starts fully invalid with erasing and frame drawing pending, so its first paint
    // covers everything.
    w->update.reset(cairo_region_create());
    w->erase = true;
    w->frameDirty = true;
    // WM_SIZE carries the client size and WM_MOVE the client origin in the parent's client
    // coordinates (window position plus client offset).
    Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.Width(), w->client.Height()));
    if (!(w = FindLive(h))) return nullptr;
    Send(h, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if (!(w = FindLive(h))) return nullptr;
    Invalidate(h, nullptr, TRUE);
    // Children are shown without activation; top-level windows are shown with SW_SHOW, which
    // activates them.
    if (style & WS_VISIBLE) Show(h, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return FindLive(h) ? h : nullptr;
}

// Order: owned top-level windows, then capture and focus inside the subtree, then the tree itself,
// then activation passes on.
BOOL WindowManager::Destroy(HWND h) {
    Window* w = FindLive(h);
    if (!w) return FALSE;
    // Windows it owns go first.
    for (Window* t : std::vector<Window*>(m_topLevel))
        if (t->owner == w && Find(t->handle)) Destroy(t->handle);
    if (!(w = FindLive(h))) return FALSE;
    Window* capture = Find(m_capture);
    if (capture && IsInSubtree(w, capture)) ReleaseCapture();
    // m_focus is cleared before WM_KILLFOCUS, so GetFocus inside that handler no longer names the
    // dying window.
    Window* focus = Find(m_focus);
    if (focus && IsInSubtree(w, focus)) {
        HWND old = m_focus;
        m_focus = nullptr;
        Send(old, WM_KILLFOCUS, 0, 0);
    }
    if (!(w = FindLive(h))) return FALSE;
    // The owner is read before DestroyTree frees the record; activation then goes to the owner if
    // it is live, visible and enabled, otherwise to the first such top-level window in z-order.
    bool wasActive = (m_active == h);
    Window* owner = w->owner;
    HWND ownerHandle = owner ? owner->handle : nullptr;
    w->style &= ~WS_VISIBLE;
    DestroyTree(w);
    if (wasActive) {
        m_active = nullptr;
        Window* next = FindLive(ownerHandle);
        if (!next || !IsVisible(next) || (next->style & WS_DISABLED)) {
            next = nullptr;
            for (Window* t : m_topLevel)
                if (IsVisible(t) && !(t->style & WS_DISABLED)) { next = t; break; }
        }
        if (next) SetActive(next->handle);
    }
    return TRUE;
}

// destroying is set first so FindLive fails during teardown. Each window gets WM_DESTROY before
// its children are torn down and WM_NCDESTROY after them, so WM_NCDESTROY runs deepest first.
void WindowManager::DestroyTree(Window* w) {
    HWND h = w->handle;
    w->destroying = true;
    Send(h, WM_DESTROY, 0, 0);
    // A copy again: each child's Unlink removes it from w->children.
    for (Window* c : std::vector<Window*>(w->children))
        if (Find(c->handle) && !c->destroying) DestroyTree(c);
    Send(h, WM_NCDESTROY, 0, 0);
    // cwnd is cleared before DetachAfterNcDestroy, since that call may delete the object.
    if (w->cwnd) {
        CWnd* obj = w->cwnd;
        w->cwnd = nullptr;
        DetachAfterNcDestroy(obj);
    }
    DeleteTempWnd(w->tempWnd);
    // Timers, queued messages (their payloads freed) and every remembered handle are dropped so
    // nothing refers to the freed slot.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [h](const TimerRecord& t) { return t.hwnd == h; }),
                   m_timers.end());
    PurgeMessagesFor(h);
    if (m_track.hwnd == h) m_track = Tracking{};
    if (m_drag.hwnd == h) m_drag = Drag{};
    if (m_caret.hwnd == h) m_caret = Caret{};
    if (m_mouseWindow == h) m_mouseWindow = nullptr;
    if (m_lastClickWindow == h) m_lastClickWindow = nullptr;
    if (m_focus == h) m_focus = nullptr;
    if (m_capture == h) m_capture = nullptr;
    if (m_active == h) m_active = nullptr;
    Unlink(w);
    // While any procedure call is running, the object is moved to the graveyard instead of
    // deleted, because its own WindowProc may still be on the stack; CallClassProc empties the
    // graveyard when the outermost call returns.
    if (m_procDepth > 0 && w->procObject) m_graveyard.push_back(std::move(w->procObject));
    w->procObject.reset();
    Free(w);
}

// Children lose their parent pointer and owned top-level windows their owner, so no pointer into
// the freed record remains; queued paints for it are removed too.
void WindowManager::Unlink(Window* w) {
    auto& list = w->parent ? w->parent->children : m_topLevel;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    for (Window* c : w->children) c->parent = nullptr;
    for (Window* t : m_topLevel)
        if (t->owner == w) t->owner = nullptr;
    m_paintQueue.erase(std::remove(m_paintQueue.begin(), m_paintQueue.end(), w->handle), m_paintQueue.end());
}

// Messages for h are taken out under the lock, and their free functions run after it is released,
// so those functions may use the queue again without blocking on the mutex.
void WindowManager::PurgeMessagesFor(HWND h) {
    std::vector<PostedMessage> dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->msg.hwnd == h) {
                dropped.push_back(*it);
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& p : dropped)
        if (p.freePayload) p.freePayload(p.msg.lParam);
}

// ---- sending ----

LRESULT WindowManager::Send(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Uses Find, not FindLive, so dying windows still receive their destroy messages; unknown
    // handles and windows not yet marked created get 0.
    Window* w = Find(h);
    if (!w || !w->created) return 0;
    if (w->cwnd) return DispatchToCWnd(w->cwnd, h, message, wParam, lParam);
    return CallClassProc(h, message, wParam, lParam);
}

// m_procDepth counts nested procedure-object calls; the graveyard is cleared only when it falls
// back to zero, when no destroyed object's WindowProc can still be running.
LRESULT WindowManager::CallClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(h);
    if (!w) return ::DefWindowProc(h, message, wParam, lParam);
    if (w->procObject) {
        WindowProcedure* p = w->procObject.get();
        ++m_procDepth;
        LRESULT r = p->WindowProc(h, message, wParam, lParam);
        if (--m_procDepth == 0 && !m_graveyard.empty()) m_graveyard.clear();
        return r;
    }
    return (w->proc ? w->proc : &::DefWindowProc)(h, message, wParam, lParam);
}

// ---- geometry ----

CPoint WindowManager::WindowOriginOnScreen(const Window* w) const {
    // Walks up the parents: a child's window origin is its parent's client origin plus its own
    // rect offset. A parent at (100,50) with client offset (4,24) puts a child at left 10, top 0
    // on (114,74).
    if (!w->parent) return w->rect.TopLeft();
    CPoint p = ClientOriginOnScreen(w->parent);
    return CPoint(p.x + w->rect.left, p.y + w->rect.top);
}

CPoint WindowManager::ClientOriginOnScreen(const Window* w) const {
    CPoint p = WindowOriginOnScreen(w);
    return CPoint(p.x + w->client.left, p.y + w->client.top);
}

// Visible only when the window and all its ancestors have WS_VISIBLE.
bool WindowManager::IsVisible(const Window* w) const {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

// The handler receives the window rectangle in its own coordinates and narrows it to the client
// area; a result turned inside out is squashed to an empty rectangle.
void WindowManager::RecalcClient(Window* w) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = RECT{0, 0, w->rect.Width(), w->rect.Height()};
    Send(w->handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
    CRect c(p.rgrc[0]);
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    w->client = c;
}

// Only the change from hidden to visible marks the frame and whole client for repainting; hiding
// repaints nothing.
void WindowManager::SetStyle(Window* w, DWORD style) {
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    w->style = style;
    if (!wasVisible && (style & WS_VISIBLE)) {
        w->frameDirty = true;
        Invalidate(w->handle, nullptr, TRUE);
    }
}

// WM_WINDOWPOSCHANGING may rewrite wp, so the window is looked up again and the sizes are clamped
// to zero a second time before use.
BOOL WindowManager::SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FindLive(h);
    if (!w) return FALSE;
    WINDOWPOS wp;
    wp.hwnd = h;
    wp.hwndInsertAfter = after;
    wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rect.Width() : std::max(cx, 0);
    wp.cy = (flags & SWP_NOSIZE) ? w->rect.Height() : std::max(cy, 0);
    wp.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) Send(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = FindLive(h))) return FALSE;
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);

    // HWND_TOPMOST and HWND_NOTOPMOST set or clear the topmost flag; HWND_TOP and both of those
    // put a non-topmost top-level window just after the topmost group, HWND_BOTTOM puts it last,
    // and a window handle puts it just after that window, or at the front when not found in the
    // list.
    if (!(wp.flags & SWP_NOZORDER)) {
        auto& list = w->parent ? w->parent->children : m_topLevel;
        HWND insertAfter = wp.hwndInsertAfter;
        if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
        auto pos = list.begin();
        if (insertAfter == HWND_BOTTOM) {
            pos = list.end();
        } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            if (!w->parent && !(w->exStyle & WS_EX_TOPMOST))
                while (pos != list.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
        } else {
            Window* a = FindLive(insertAfter);
            auto it = std::find(list.begin(), list.end(), a);
            pos = (it == list.end()) ? list.begin() : it + 1;
        }
        list.insert(pos, w);
    }

    CRect old = w->rect;
    CRect oldClient = w->client;
    CRect now(wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy);
    // placed records that the position was set explicitly.
    if (!(wp.flags & SWP_NOMOVE)) w->placed = true;
    bool sized = old.Width() != now.Width() || old.Height() != now.Height();
    bool moved = old.TopLeft() != now.TopLeft();
    w->rect = now;
    // The client area is recalculated only when the size changes or SWP_FRAMECHANGED asks for it.
    if (sized || (wp.flags & SWP_FRAMECHANGED)) RecalcClient(w);
    if (!(w = FindLive(h))) return FALSE;
    bool clientSized = oldClient.Width() != w->client.Width() || oldClient.Height() != w->client.Height();
    bool clientMoved = moved || oldClient.TopLeft() != w->client.TopLeft();
    if (sized || (wp.flags & SWP_FRAMECHANGED)) {
        w->frameDirty = true;
        // Only a size change drops the surface, and a size change invalidates even under
        // SWP_NOREDRAW; SurfaceOf makes a new one at the new size.
        if (sized) w->surface.reset();
        if (!(wp.flags & SWP_NOREDRAW) || sized) Invalidate(h, nullptr, TRUE);
        QueuePaint(w);
    }
    if (wp.flags & SWP_SHOWWINDOW) {
        if (!(w->style & WS_VISIBLE)) {
            w->style |= WS_VISIBLE;
            w->frameDirty = true;
            Invalidate(h, nullptr, TRUE);
        }
    } else if (wp.flags & SWP_HIDEWINDOW) {
        w->style &= ~WS_VISIBLE;
    }
    // Added to WM_WINDOWPOSCHANGED's flags when the client area kept its size or its place on the
    // parent.
    constexpr UINT kNoClientSize = 0x0800;
    constexpr UINT kNoClientMove = 0x1000;
    if (!clientSized) wp.flags |= kNoClientSize;
    if (!clientMoved) wp.flags |= kNoClientMove;
    Send(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // The host hears of the change through the top-level ancestor, whose picture holds this
    // window.
    if (Window* top = FindLive(h)) {
        while (top->parent) top = top->parent;
        GetHost().TopLevelChanged(top->handle);
    }
    return TRUE;
}

// Returns the earlier visibility. restoreRect is saved only when the window is in its normal
// state, so maximising a minimised window keeps the rectangle from before it was minimised.
BOOL WindowManager::Show(HWND h, int cmd) {
    Window* w = FindLive(h);
    if (!w) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = cmd != SW_HIDE;
    if (cmd == SW_MAXIMIZE || cmd == SW_SHOWMAXIMIZED) {
        if (!(w->style & WS_MAXIMIZE)) {
            if (!(w->style & WS_MINIMIZE)) w->restoreRect = w->rect;
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            CRect area = w->parent ? CRect(0, 0, w->parent->client.Width(), w->parent->client.Height())
                                   : GetHost().WorkArea();
            SetWindowPos(h, nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) {
        if (!(w->style & WS_MINIMIZE)) {
            if (!(w->style & WS_MAXIMIZE)) w->restoreRect = w->rect;
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            // Minimising keeps the rectangle and only sends WM_SIZE with SIZE_MINIMIZED.
            Send(h, WM_SIZE, SIZE_MINIMIZED, 0);
        }
    } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            bool wasMaximized = (w->style & WS_MAXIMIZE) != 0;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            CRect back = w->restoreRect;
            // Restoring a maximised window moves it back only when a saved rectangle exists and
            // differs from the current one; otherwise WM_SIZE alone reports the restore.
            if (wasMaximized && !back.IsRectEmpty() && back != w->rect) {
                w->frameDirty = true;
                SetWindowPos(h, nullptr, back.left, back.top, back.Width(), back.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.Width(), w->client.Height()));
            }
        }
    }
    if (!(w = FindLive(h))) return FALSE;
    if (show != wasVisible) {
        Send(h, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = FindLive(h))) return FALSE;
        if (show) {
            w->style |= WS_VISIBLE;
            // Whatever changed while hidden is painted now, in the whole subtree.
            std::vector<Window*> stack{w};
            while (!stack.empty()) {
                Window* x = stack.back();
                stack.pop_back();
                // A window without a surface has never been painted or was resized while hidden,
                // so it is invalidated whole and its frame drawn.
                if (NeedsPaint(x) || !x->surface) {
                    x->frameDirty = x->frameDirty || !x->surface;
                    if (!x->surface) Invalidate(x->handle, nullptr, TRUE);
                    QueuePaint(x);
                }
                for (Window* c : x->children)
                    if (c->style & WS_VISIBLE) stack.push_back(c);
            }
        } else {
            w->style &= ~WS_VISIBLE;
            // Focus inside the hidden subtree moves to the hidden window's parent, or to no window
            // for a top-level one; capture inside it is released.
            Window* focus = Find(m_focus);
            if (focus && IsInSubtree(w, focus)) {
                if (w->parent) SetFocus(w->parent->handle);
                else SetFocus(nullptr);
            }
            Window* capture = Find(m_capture);
            if (capture && IsInSubtree(w, capture)) ReleaseCapture();
            if (m_active == h) {
                m_active = nullptr;
                Send(h, WM_NCACTIVATE, FALSE, 0);
                Send(h, WM_ACTIVATE, WA_INACTIVE, 0);
                // An active window being hidden deactivates and hands activation to its owner if
                // visible, else to the first other visible, enabled top-level window.
                Window* next = w->owner && IsVisible(w->owner) ? w->owner : nullptr;
                if (!next)
                    for (Window* t : m_topLevel)
                        if (t != w && IsVisible(t) && !(t->style & WS_DISABLED)) { next = t; break; }
                if (next) SetActive(next->handle);
            }
        }
    }
    if (!(w = FindLive(h))) return FALSE;
    // Showing activates only top-level windows, only for commands that activate, and not for
    // WS_EX_NOACTIVATE windows.
    if (show && !w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE &&
        !(w->exStyle & WS_EX_NOACTIVATE) && m_active != h)
        SetActive(h);
    if (Window* top = FindLive(h)) {
        while (top->parent) top = top->parent;
        GetHost().TopLevelChanged(top->handle);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL WindowManager::Enable(HWND h, BOOL enable) {
    Window* w = FindLive(h);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // No change sends nothing. The result is the previous disabled state: enabling a disabled
    // window returns TRUE.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        if (m_focus == h) SetFocus(nullptr);
        if (m_capture == h) ReleaseCapture();
    }
    Send(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if ((w = FindLive(h))) w->frameDirty = true;
    return wasDisabled;
}

// ---- focus, capture, activation ----

HWND WindowManager::SetFocus(HWND h) {
    // The target's top-level window is activated first, and that activation may itself move the
    // focus, so the target is checked again afterwards.
    HWND old = m_focus;
    if (h == old) return old;
    if (h) {
        Window* w = FindLive(h);
        // A dead or disabled target returns null and leaves the focus where it is.
        if (!w || (w->style & WS_DISABLED)) return nullptr;
        Window* top = w;
        while (top->parent) top = top->parent;
        if (m_active != top->handle) {
            SetActive(top->handle);
            if (m_focus == h) return old;
            if (!FindLive(h)) return nullptr;
        }
        old = m_focus;
    }
    if (Find(old)) {
        // m_focus already names the new window during WM_KILLFOCUS, so GetFocus in that handler
        // returns it; if the handler moves the focus again, WM_SETFOCUS is not sent.
        m_focus = h;
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
        if (m_focus != h) return old;  // the handler moved the focus elsewhere
    }
    m_focus = h;
    if (h) Send(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    if (h && m_focus == h) DialogFocusMoved(h);
    // The previous focus is returned only if that window still exists.
    return Find(old) ? old : nullptr;
}

HWND WindowManager::SetCapture(HWND h) {
    HWND old = m_capture;
    // A dead target, or the window that already has capture, returns the current capture
    // unchanged.
    if (!FindLive(h) || old == h) return old;
    m_capture = h;
    if (Find(old)) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
    return old;
}

BOOL WindowManager::ReleaseCapture() {
    HWND old = m_capture;
    m_capture = nullptr;
    if (Find(old)) Send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// Activation always goes to the top-level ancestor. With a null handle the old window is
// deactivated and none becomes active.
HWND WindowManager::SetActive(HWND h, UINT how) {
    Window* w = FindLive(h);
    if (w) {
        while (w->parent) w = w->parent;
        h = w->handle;
    }
    HWND old = m_active;
    if (old == h) return old;
    // The old window gets WM_NCACTIVATE and WM_ACTIVATE with WA_INACTIVE and its frame is queued
    // for repainting.
    if (Find(old)) {
        Send(old, WM_NCACTIVATE, FALSE, 0);
        Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(h));
        if (Window* o = Find(old)) o->frameDirty = true, QueuePaint(o);
    }
    m_active = h;
    if (!(w = FindLive(h))) return old;
    {
        // The newly active window moves to the front of the z-order, behind the topmost group
        // unless it is topmost itself.
        auto& list = m_topLevel;
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
        auto pos = list.begin();
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (pos != list.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
        list.insert(pos, w);
    }
    Send(h, WM_NCACTIVATE, TRUE, 0);
    Send(h, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    if ((w = FindLive(h))) {
        w->frameDirty = true;
        QueuePaint(w);
    }
    return Find(old) ? old : nullptr;
}

// ---- painting ----

bool WindowManager::NeedsPaint(const Window* w) const {
    return w->frameDirty || (w->update && !cairo_region_is_empty(w->update.get()));
}

// paintQueued keeps a window from being queued twice.
void WindowManager::QueuePaint(Window* w) {
    if (w->paintQueued) return;
    w->paintQueued = true;
    m_paintQueue.push_back(w->handle);
}

// region is in client coordinates and is clipped to the client area before being added; an empty
// result changes nothing, children included.
void WindowManager::InvalidateRegion(Window* w, _cairo_region* region, BOOL erase) {
    if (!w->update) w->update.reset(cairo_region_create());
    cairo_rectangle_int_t bounds{0, 0, w->client.Width(), w->client.Height()};
    cairo_region_t* r = cairo_region_copy(region);
    cairo_region_intersect_rectangle(r, &bounds);
    if (!cairo_region_is_empty(r)) {
        cairo_region_union(w->update.get(), r);
        if (erase) w->erase = true;
        QueuePaint(w);
        // Without WS_CLIPCHILDREN the parent paints over its children, so they are painted again.
        if (!(w->style & WS_CLIPCHILDREN)) {
            for (Window* c : w->children) {
                if (!(c->style & WS_VISIBLE)) continue;
                cairo_region_t* cr = cairo_region_copy(r);
                // A child's client origin in the parent's client coordinates is its rect offset
                // plus its client offset; a child at (10,20) with client offset (2,2) turns a
                // parent area starting at (15,25) into one starting at (3,3).
                cairo_region_translate(cr, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
                InvalidateRegion(c, cr, erase);
                cairo_region_destroy(cr);
            }
        }
    }
    cairo_region_destroy(r);
}

void WindowManager::Invalidate(HWND h, const RECT* rect, BOOL erase) {
    Window* w = FindLive(h);
    if (!w) return;
    cairo_rectangle_int_t r;
    if (rect) r = {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    else r = {0, 0, w->client.Width(), w->client.Height()};
    // A null rect means the whole client area; an empty or inverted rectangle is ignored.
    if (r.width <= 0 || r.height <= 0) return;
    cairo_region_t* region = cairo_region_create_rectangle(&r);
    InvalidateRegion(w, region, erase);
    cairo_region_destroy(region);
}

void WindowManager::Validate(HWND h, const RECT* rect) {
    Window* w = FindLive(h);
    if (!w || !w->update) return;
    // A null rect clears the whole update region and the pending erase; a rectangle is only
    // subtracted and leaves the erase flag set.
    if (!rect) {
        w->update.reset(cairo_region_create());
        w->erase = false;
        return;
    }
    cairo_rectangle_int_t r{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    cairo_region_subtract_rectangle(w->update.get(), &r);
}

void WindowManager::InvalidateFrame(Window* w) {
    w->frameDirty = true;
    QueuePaint(w);
}

// Sends WM_PAINT at once through Dispatch, and only for a visible window that may redraw and has
// something to paint.
BOOL WindowManager::UpdateWindow(HWND h) {
    Window* w = FindLive(h);
    if (!w) return FALSE;
    if (!IsVisible(w) || w->noRedraw || !NeedsPaint(w)) return TRUE;
    MSG msg;
    msg.hwnd = h;
    msg.message = WM_PAINT;
    Dispatch(&msg);
    return TRUE;
}

// Parents paint before children; the child handles are copied first because painting may create or
// destroy children.
void WindowManager::UpdateTree(HWND h) {
    Window* w = FindLive(h);
    if (!w || !IsVisible(w)) return;
    UpdateWindow(h);
    if (!(w = FindLive(h))) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND c : kids) UpdateTree(c);
}

// The surface covers the whole window, frame included, at least 1x1; it is recreated when the
// window's size differs, and its old contents are then lost.
_cairo_surface* WindowManager::SurfaceOf(Window* w) {
    int cx = std::max(1, w->rect.Width());
    int cy = std::max(1, w->rect.Height());
    if (!w->surface || cairo_image_surface_get_width(w->surface.get()) != cx ||
        cairo_image_surface_get_height(w->surface.get()) != cy) {
        w->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy));
    }
    return w->surface.get();
}

// Example with area (0,0,100,100) and dy = -10: dest is (0,0,100,90), copied from src
// (0,10,100,100), and the strip (0,90,100,100) is exposed and invalidated.
BOOL WindowManager::ScrollClient(HWND h, int dx, int dy, const RECT* scroll, const RECT* clip) {
    Window* w = FindLive(h);
    if (!w) return FALSE;
    CRect client(0, 0, w->client.Width(), w->client.Height());
    CRect area = scroll ? CRect(*scroll) & client : client;
    if (clip) area &= *clip;
    // Without a scroll rectangle the children move by the same amount, without redrawing, since
    // their pictures are separate surfaces.
    if (!scroll) {
        for (Window* c : std::vector<Window*>(w->children))
            SetWindowPos(c->handle, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (!(w = FindLive(h))) return FALSE;
    }
    if (area.IsRectEmpty() || (dx == 0 && dy == 0)) return TRUE;
    cairo_surface_t* surface = SurfaceOf(w);
    CRect dest = (area + CPoint(dx, dy)) & area;
    if (!dest.IsRectEmpty()) {
        // Through a copy: cairo does not read and write one surface in the same operation.
        CRect src = dest - CPoint(dx, dy);
        // Client coordinates become surface coordinates by adding the client offset.
        int ox = w->client.left, oy = w->client.top;
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, src.Width(), src.Height());
        cairo_t* cc = cairo_create(copy);
        cairo_set_source_surface(cc, surface, -(src.left + ox), -(src.top + oy));
        cairo_set_operator(cc, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cc);
        cairo_destroy(cc);
        cairo_t* cr = cairo_create(surface);
        cairo_rectangle(cr, dest.left + ox, dest.top + oy, dest.Width(), dest.Height());
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, copy, dest.left + ox, dest.top + oy);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(copy);
    }
    // The update region moves with the picture; the uncovered part is painted again.
    if (w->update && !cairo_region_is_empty(w->update.get())) {
        // Invalid parts inside the area shift by (dx,dy) and stay clipped to it; invalid parts
        // outside the area stay where they were.
        cairo_rectangle_int_t a{area.left, area.top, area.Width(), area.Height()};
        cairo_region_t* inside = cairo_region_copy(w->update.get());
        cairo_region_intersect_rectangle(inside, &a);
        cairo_region_subtract_rectangle(w->update.get(), &a);
        cairo_region_translate(inside, dx, dy);
        cairo_region_intersect_rectangle(inside, &a);
        cairo_region_union(w->update.get(), inside);
        cairo_region_destroy(inside);
    }
    cairo_rectangle_int_t a{area.left, area.top, area.Width(), area.Height()};
    cairo_region_t* exposed = cairo_region_create_rectangle(&a);
    cairo_rectangle_int_t kept{dest.left, dest.top, dest.Width(), dest.Height()};
    if (!dest.IsRectEmpty()) cairo_region_subtract_rectangle(exposed, &kept);
    if (!cairo_region_is_empty(exposed)) {
        // Only the window itself: its children moved with their own pictures.
        if (!w->update) w->update.reset(cairo_region_create());
        cairo_region_union(w->update.get(), exposed);
        w->erase = true;
        QueuePaint(w);
    }
    cairo_region_destroy(exposed);
    return TRUE;
}

// x and y are the window's top-left in the target. Children are drawn from the back of their list
// to the front, so the first child in the list ends up on top, and each is clipped to its parent's
// client area.
void WindowManager::ComposeInto(Window* w, _cairo_surface* target, int x, int y, const CRect& clip) {
    CRect own(x, y, x + w->rect.Width(), y + w->rect.Height());
    CRect visible = own & clip;
    if (visible.IsRectEmpty()) return;
    if (w->surface) {
        cairo_t* cr = cairo_create(target);
        cairo_rectangle(cr, visible.left, visible.top, visible.Width(), visible.Height());
        cairo_clip(cr);
        cairo_set_source_surface(cr, w->surface.get(), x, y);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    CRect clientClip = CRect(x + w->client.left, y + w->client.top, x + w->client.right, y + w->client.bottom) & clip;
    if (m_caret.hwnd == w->handle && CaretDrawn()) {
        // The caret inverts what lies under it, as GDI draws it.
        CRect caret(CPoint(x + w->client.left + m_caret.pos.x, y + w->client.top + m_caret.pos.y), m_caret.size);
        caret &= clientClip;
        if (!caret.IsRectEmpty()) {
            cairo_t* cr = cairo_create(target);
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, caret.left, caret.top, caret.Width(), caret.Height());
            cairo_fill(cr);
            cairo_destroy(cr);
        }
    }
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = *it;
        if (!(c->style & WS_VISIBLE)) continue;
        ComposeInto(c, target, x + w->client.left + c->rect.left, y + w->client.top + c->rect.top, clientClip);
    }
}

bool WindowManager::CaretDrawn() const {
    // With no caret it is off; while hidden (hide above zero) it is off; without a blink time it
    // is always on. Otherwise it alternates every m_caretBlink ms from shownAt: with 500 it is on
    // for 0-499, off for 500-999.
    if (!m_caret.hwnd || m_caret.hide > 0 || !m_caretBlink) return m_caret.hwnd && m_caret.hide <= 0;
    ULONGLONG since = Now() - m_caret.shownAt;
    return (since / m_caretBlink) % 2 == 0;
}

void WindowManager::CaretChanged() {
    m_caret.shownAt = Now();  // a caret that moves or shows is on at once
    if (Window* w = FindLive(m_caret.hwnd)) {
        while (w->parent) w = w->parent;
        GetHost().TopLevelChanged(w->handle);
    }
}

// Pending paints in the whole tree run first. Each call makes a new surface that the caller
// receives and must destroy.
_cairo_surface* WindowManager::Compose(HWND h) {
    UpdateTree(h);
    Window* w = FindLive(h);
    if (!w) return nullptr;
    int cx = std::max(1, w->rect.Width());
    int cy = std::max(1, w->rect.Height());
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
    ComposeInto(w, out, 0, 0, CRect(0, 0, cx, cy));
    // Alpha is applied only to WS_EX_LAYERED windows whose alpha was set and is below 255.
    if ((w->exStyle & WS_EX_LAYERED) && w->layeredAlphaSet && w->layeredAlpha != 255) {
        // A see-through window: the whole picture at the window's alpha.
        cairo_surface_t* faded = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
        cairo_t* cr = cairo_create(faded);
        cairo_set_source_surface(cr, out, 0, 0);
        cairo_paint_with_alpha(cr, w->layeredAlpha / 255.0);
        cairo_destroy(cr);
        cairo_surface_destroy(out);
        out = faded;
    }
    cairo_surface_flush(out);
    return out;
}

}  // namespace qv
