/*
 * Provides the helpers the standard controls share for reading text and style, notifying the
 * parent and picking a font. ControlPaint wraps one WM_PAINT: its constructor begins painting,
 * selects the font, sets the text and background colours and asks the parent for a brush. Its
 * destructor undoes that in reverse order, so the object's lifetime must span all of the drawing.
 */
#include "platform/controls/ControlSupport.h"

#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

namespace qv {

CString WindowTextOf(HWND h) {
    int n = GetWindowTextLength(h);
    if (n <= 0) return CString();
    // One extra unit holds the terminator that GetWindowText writes.
    std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
    GetWindowText(h, buffer.data(), n + 1);
    return CString(buffer.c_str());
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }

void NotifyParent(HWND h, UINT code) {
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

HFONT ControlFont(HFONT set) { return set ? set : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

ControlPaint::ControlPaint(HWND h, HFONT font, UINT ctlColorMessage) : m_hwnd(h) {
    HDC hdc = BeginPaint(h, &m_ps);
    m_dc.Attach(hdc);
    GetClientRect(h, &m_client);
    m_oldFont = SelectObject(hdc, ControlFont(font));
    SetTextColor(hdc, GetSysColor(ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX
                                      ? COLOR_WINDOWTEXT
                                      : COLOR_BTNTEXT));
    // Edit and list box colour messages get window colours; any other message gets the button
    // face.
    bool window = ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX;
    SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    HWND parent = GetParent(h);
    if (parent)
        m_background = reinterpret_cast<HBRUSH>(
            SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(h)));
    // If there is no parent, or the parent returns no brush, the system brush of the matching
    // colour is used.
    if (!m_background) m_background = GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
}

ControlPaint::~ControlPaint() {
    // The font is restored before the DC is detached and painting ends.
    SelectObject(m_dc.GetSafeHdc(), m_oldFont);
    m_dc.Detach();
    EndPaint(m_hwnd, &m_ps);
}

void ControlPaint::FillBackground(const CRect& r) { ::FillRect(m_dc.GetSafeHdc(), &r, m_background); }

}  // namespace qv
