// The message queue of the UI thread: posted messages (from any thread), then paints, then timers
// and hover notices, as Windows orders them.
#include "platform/win/Host.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace qv {

// Callable from any thread. It appends under the mutex, then wakes both WaitForPost and the host.
// When freePayload is set, it frees lParam after dispatch or when the message is dropped. Always
// TRUE, even for a handle that is not live.
BOOL WindowManager::Post(HWND h, UINT message, WPARAM wParam, LPARAM lParam, void (*freePayload)(LPARAM)) {
    PostedMessage p;
    p.msg.hwnd = h;
    p.msg.message = message;
    p.msg.wParam = wParam;
    p.msg.lParam = lParam;
    p.freePayload = freePayload;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(p);
    }
    m_queueCv.notify_all();
    GetHost().Wake();
    return TRUE;
}

// Sets a flag instead of queueing, so WM_QUIT is produced only once the posted messages are
// drained.
BOOL WindowManager::PostThreadQuit(int exitCode) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_quitPosted = true;
        m_quitCode = exitCode;
    }
    m_queueCv.notify_all();
    GetHost().Wake();
    return TRUE;
}

bool WindowManager::HasPending() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return !m_queue.empty() || m_quitPosted;
}

void WindowManager::WakeWaiters() { m_queueCv.notify_all(); }

// Returns at the deadline or once a post or quit is pending. With the predicate form, a bare
// WakeWaiters does not end the wait.
void WindowManager::WaitForPost(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    m_queueCv.wait_until(lock, deadline, [this] { return !m_queue.empty() || m_quitPosted; });
}

// Returns the first queued window that still needs painting. Along the way it prunes entries that
// are dead, clean or hidden and clears their paintQueued mark. The chosen entry stays queued, so
// the window is offered again until Dispatch clears it.
bool WindowManager::ProducePaint(MSG* msg, HWND filter) {
    for (size_t i = 0; i < m_paintQueue.size();) {
        HWND h = m_paintQueue[i];
        Window* w = FindLive(h);
        if (!w || !NeedsPaint(w) || !IsVisible(w)) {
            if (w) w->paintQueued = false;
            m_paintQueue.erase(m_paintQueue.begin() + static_cast<long>(i));
            continue;
        }
        if (w->noRedraw || (filter && filter != h)) {
            ++i;
            continue;
        }
        msg->hwnd = h;
        msg->message = WM_PAINT;
        msg->wParam = 0;
        msg->lParam = 0;
        return true;
    }
    return false;
}

// The earliest timer or hover deadline, or the maximum value when there is none. Wait hands it to
// the host as the wake-up time.
ULONGLONG WindowManager::NextTimerDue() const {
    ULONGLONG next = std::numeric_limits<ULONGLONG>::max();
    for (const auto& t : m_timers) next = std::min(next, t.due);
    if (m_track.hwnd && (m_track.flags & TME_HOVER)) next = std::min(next, m_track.hoverDue);
    return next;
}

// Hover comes before timers. Firing it clears TME_HOVER and, unless leave is also tracked, ends
// tracking, so each TrackMouse request hovers at most once.
bool WindowManager::ProduceTimer(MSG* msg, HWND filter) {
    ULONGLONG now = Now();
    if (m_track.hwnd && (m_track.flags & TME_HOVER) && m_track.hoverDue <= now && (!filter || filter == m_track.hwnd)) {
        Window* w = FindLive(m_track.hwnd);
        m_track.flags &= ~TME_HOVER;
        if (!(m_track.flags & TME_LEAVE)) m_track.hwnd = nullptr;
        if (w) {
            CPoint origin = ClientOriginOnScreen(w);
            msg->hwnd = w->handle;
            msg->message = WM_MOUSEHOVER;
            WPARAM keys = 0;
            if (m_keys[VK_LBUTTON] & 0x80) keys |= MK_LBUTTON;
            if (m_keys[VK_RBUTTON] & 0x80) keys |= MK_RBUTTON;
            if (m_keys[VK_SHIFT] & 0x80) keys |= MK_SHIFT;
            if (m_keys[VK_CONTROL] & 0x80) keys |= MK_CONTROL;
            msg->wParam = keys;
            msg->lParam = MAKELPARAM(m_cursor.x - origin.x, m_cursor.y - origin.y);
            return true;
        }
    }
    // The earliest due timer wins, with ties broken by creation order. Example: two timers due at
    // 1000 with orders 3 and 5 give the order-3 timer.
    TimerRecord* best = nullptr;
    for (auto& t : m_timers) {
        if (t.due > now || (filter && t.hwnd != filter)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
    }
    if (!best) return false;
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    // A callback timer carries its TIMERPROC in lParam, and Dispatch calls it instead of sending
    // to the window.
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    return true;
}

// Posted messages come first, in FIFO order. WM_QUIT follows only when the queue is empty and no
// window filter is set, then paint, then hover and timers. first = last = 0 matches every message.
BOOL WindowManager::Peek(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
    auto inRange = [&](UINT m) { return (first == 0 && last == 0) || (m >= first && m <= last); };
    std::vector<PostedMessage> dropped;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->msg.hwnd && !FindLive(it->msg.hwnd)) {
                // Addressed to a window that is gone: never delivered, its payload freed.
                dropped.push_back(*it);
                it = m_queue.erase(it);
                continue;
            }
            if ((filter && it->msg.hwnd != filter) || !inRange(it->msg.message)) {
                ++it;
                continue;
            }
            *msg = it->msg;
            if (remove & PM_REMOVE) {
                // A removed message with a payload is parked in m_inDispatch, where
                // FreePayloadAfterDispatch or TakePayload finds it.
                if (it->freePayload) m_inDispatch.push_back(*it);
                m_queue.erase(it);
            }
            found = true;
            break;
        }
        if (!found && m_quitPosted && m_queue.empty() && !filter) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(m_quitCode);
            if (remove & PM_REMOVE) m_quitPosted = false;
            found = true;
        }
    }
    // Freed after the lock is released, so a free function may post without deadlocking on the
    // non-recursive mutex.
    for (auto& p : dropped)
        if (p.freePayload) p.freePayload(p.msg.lParam);
    if (!found && inRange(WM_PAINT) && ProducePaint(msg, filter)) found = true;
    if (!found && (inRange(WM_TIMER) || inRange(WM_MOUSEHOVER))) {
        MSG t;
        ULONGLONG now = Now();
        if (ProduceTimer(&t, filter) && inRange(t.message)) {
            *msg = t;
            // Rescheduled one interval from now, and only when removed; a peek without removal
            // leaves the timer due.
            if ((remove & PM_REMOVE) && t.message == WM_TIMER) {
                for (auto& rec : m_timers)
                    if (rec.hwnd == t.hwnd && rec.id == t.wParam) rec.due = now + rec.interval;
            }
            found = true;
        }
    }
    if (found) {
        // time and pt describe the moment of retrieval, not of posting.
        msg->time = static_cast<DWORD>(Now());
        msg->pt = m_cursor;
    }
    return found ? TRUE : FALSE;
}

// Returns 1 for a message, 0 for WM_QUIT and -1 when the host's wait fails.
int WindowManager::Wait(MSG* msg) {
    for (;;) {
        if (Peek(msg, nullptr, 0, 0, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
        if (!GetHost().WaitForInput(NextTimerDue())) return -1;
    }
}

LRESULT WindowManager::Dispatch(const MSG* msg) {
    LRESULT result = 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT_PTR>(msg->wParam), static_cast<DWORD>(Now()));
    } else if (!msg->hwnd && msg->message == kRunTaskMessage && msg->lParam) {
        (*reinterpret_cast<std::function<void()>*>(msg->lParam))();
    } else if (msg->hwnd && FindLive(msg->hwnd)) {
        if (msg->message == WM_PAINT) {
            Window* w = FindLive(msg->hwnd);
            // A dirty frame gets WM_NCPAINT (wParam 1) before the client paint. Any Send may
            // destroy the window, hence the repeated lookups.
            if (w->frameDirty) {
                w->frameDirty = false;
                Send(msg->hwnd, WM_NCPAINT, 1, 0);
            }
            if ((w = FindLive(msg->hwnd)) && w->update && !cairo_region_is_empty(w->update.get()))
                result = Send(msg->hwnd, WM_PAINT, 0, 0);
            // A window that did not validate itself is not asked again and again.
            if ((w = FindLive(msg->hwnd))) {
                w->frameDirty = false;
                if (w->update && !cairo_region_is_empty(w->update.get())) w->update.reset(cairo_region_create());
                w->erase = false;
                // The host is told about the top-level ancestor, not the child that painted.
                if (Window* top = w) {
                    while (top->parent) top = top->parent;
                    GetHost().TopLevelChanged(top->handle);
                }
            }
        } else {
            result = Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        }
    }
    FreePayloadAfterDispatch(msg);
    return result;
}

// Matches on hwnd, message and lParam and frees only the first match. Messages without a parked
// payload are left alone.
void WindowManager::FreePayloadAfterDispatch(const MSG* msg) {
    for (auto it = m_inDispatch.begin(); it != m_inDispatch.end(); ++it) {
        if (it->msg.hwnd == msg->hwnd && it->msg.message == msg->message && it->msg.lParam == msg->lParam) {
            PostedMessage p = *it;
            m_inDispatch.erase(it);
            if (p.freePayload) p.freePayload(p.msg.lParam);
            return;
        }
    }
}

// Removes the parked entry without freeing it, so the caller owns the payload and
// FreePayloadAfterDispatch finds nothing to free.
bool WindowManager::TakePayload(LPARAM lParam) {
    for (auto it = m_inDispatch.begin(); it != m_inDispatch.end(); ++it) {
        if (it->msg.lParam == lParam) {
            m_inDispatch.erase(it);
            return true;
        }
    }
    return false;
}

// Drains everything deliverable right now, without blocking.
void WindowManager::PumpUntilIdle() {
    MSG msg;
    while (Peek(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostThreadQuit(static_cast<int>(msg.wParam));  // left for the loop that owns it
            return;
        }
        // A message PreTranslateInput consumes is not dispatched, but its payload is still freed.
        if (!qv::PreTranslateInput(&msg)) {
            TranslateMessage(&msg);
            Dispatch(&msg);
        } else {
            FreePayloadAfterDispatch(&msg);
        }
    }
}

// ---- timers ----

UINT_PTR WindowManager::SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    // A window that is not live gets 0. A null window gets a fresh id from a process-wide counter
    // above 0x7000, and the id passed in is ignored.
    if (h && !FindLive(h)) return 0;
    if (!h) {
        static UINT_PTR nextId = 0x7000;
        id = ++nextId;
    }
    // Intervals below USER_TIMER_MINIMUM are raised to it.
    elapse = std::max(elapse, USER_TIMER_MINIMUM);
    ULONGLONG due = Now() + elapse;
    // The same window and id replace the existing timer's interval, due time and callback instead
    // of adding another.
    for (auto& t : m_timers) {
        if (t.hwnd == h && t.id == id) {
            t.interval = elapse;
            t.due = due;
            t.proc = proc;
            // An id of 0 is returned as 1, so the result is never the 0 that means failure.
            return id ? id : 1;
        }
    }
    // m_timerOrder gives each new timer a rising number used to break due-time ties.
    m_timers.push_back(TimerRecord{h, id, elapse, due, proc, ++m_timerOrder});
    return id ? id : 1;
}

// Removes the first timer with this window and id; FALSE when there is none.
BOOL WindowManager::KillTimer(HWND h, UINT_PTR id) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const TimerRecord& t) { return t.hwnd == h && t.id == id; });
    if (it == m_timers.end()) return FALSE;
    m_timers.erase(it);
    return TRUE;
}

}  // namespace qv
