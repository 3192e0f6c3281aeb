// A minimal static text: its text, wrapped, in the parent's static colours.
#include "tools/sample/SampleWindows.h"

#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowClass.h"

namespace qvsample {

namespace {

// Keeps its own font handle and paints its window text, wrapped, on a background that the parent
// chooses.
class SampleStatic : public qv::WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        // Only the handle is stored; the font is not owned. A nonzero lParam asks for an immediate
        // redraw.
        case WM_SETFONT:
            m_font = reinterpret_cast<HFONT>(wParam);
            if (lParam) InvalidateRect(h, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        // Mouse input falls through to the window beneath, as it does for a label.
        case WM_NCHITTEST: return HTTRANSPARENT;
        // Dialog navigation treats it as a static and never gives it focus.
        case WM_GETDLGCODE: return DLGC_STATIC;
        // DefWindowProc stores the text; the invalidation makes the next paint show it.
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(h, message, wParam, lParam);
            InvalidateRect(h, nullptr, TRUE);
            return r;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT rc;
            GetClientRect(h, &rc);
            // The parent may set text colours on dc and return a brush. A null brush falls back to
            // the button face.
            HBRUSH bk = reinterpret_cast<HBRUSH>(SendMessage(GetParent(h), WM_CTLCOLORSTATIC,
                                                              reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
            FillRect(dc, &rc, bk ? bk : GetSysColorBrush(COLOR_BTNFACE));
            SelectObject(dc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            // Longer text is cut to 511 characters plus the terminator.
            TCHAR text[512];
            GetWindowText(h, text, 512);
            // Lines wrap at word breaks within the client area. The sample's note is 20 units tall
            // to fit two lines.
            DrawText(dc, text, -1, &rc, DT_LEFT | DT_WORDBREAK);
            EndPaint(h, &ps);
            return 0;
        }
        default: break;
        }
        return DefWindowProc(h, message, wParam, lParam);
    }

private:
    HFONT m_font = nullptr;
};

}  // namespace

// Does nothing if a "Static" class is already registered. Otherwise the factory gives each new
// window its own SampleStatic.
void RegisterSampleStatic() {
    if (qv::IsWindowClassRegistered(u"Static")) return;
    qv::WindowClassInfo info;
    info.name = u"Static";
    info.style = CS_DBLCLKS | CS_PARENTDC;
    info.factory = [] { return std::unique_ptr<qv::WindowProcedure>(new SampleStatic()); };
    info.cursor = LoadCursor(nullptr, IDC_ARROW);
    qv::RegisterWindowClass(info);
}

}  // namespace qvsample
