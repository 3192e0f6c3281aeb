// An off-screen copy of a window's client area to paint into during WM_PAINT. It begins painting
// when made and, when it goes, copies the picture to the window and ends painting; when the
// buffer could not be made the paint is only validated.
#pragma once

#include "platform/Afx.h"

class VirtualWindowClient : public CDC {
public:
    explicit VirtualWindowClient(CWnd* window);
    ~VirtualWindowClient() override;

    bool IsReady() const { return m_ready; }

private:
    CWnd* m_window;
    CRect m_client;
    PAINTSTRUCT m_ps{};
    CDC* m_paintDC = nullptr;
    CBitmap m_buffer;
    CBitmap* m_oldBitmap = nullptr;
    bool m_ready = false;
};
