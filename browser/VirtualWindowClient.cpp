/*
 * Wraps BeginPaint and EndPaint around a memory DC with a bitmap the size of the client area. The
 * constructor sets it up and the destructor copies the picture to the window, so it is meant to
 * live for the length of one paint handler.
 */
#include "browser/VirtualWindowClient.h"

VirtualWindowClient::VirtualWindowClient(CWnd* window) : m_window(window) {
    m_window->GetClientRect(&m_client);
    HDC paint = ::BeginPaint(m_window->GetSafeHwnd(), &m_ps);
    // When BeginPaint fails, m_paintDC stays null and the destructor does nothing.
    if (!paint) return;
    m_paintDC = CDC::FromHandle(paint);
    // An empty client area (for instance a window of zero width) makes no buffer, so m_ready stays
    // false.
    if (m_client.IsRectEmpty() || !CreateCompatibleDC(m_paintDC) ||
        !m_buffer.CreateCompatibleBitmap(m_paintDC, m_client.Width(), m_client.Height()))
        return;
    m_oldBitmap = SelectObject(&m_buffer);
    SetBkMode(TRANSPARENT);
    m_ready = true;
}

VirtualWindowClient::~VirtualWindowClient() {
    if (m_ready) {
        m_paintDC->BitBlt(m_client.left, m_client.top, m_client.Width(), m_client.Height(), this, 0, 0, SRCCOPY);
        // The old bitmap is restored before m_buffer is destroyed, because a bitmap still selected
        // into a DC cannot be deleted.
        SelectObject(m_oldBitmap);
    }
    if (m_paintDC) ::EndPaint(m_window->GetSafeHwnd(), &m_ps);
}
