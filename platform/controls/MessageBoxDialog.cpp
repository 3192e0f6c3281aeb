/*
 * Builds and runs a message box as a window of its own. RunMessageBox creates a CMessageBoxWnd,
 * whose Build measures the text, the buttons and the caption, sizes and centres the frame, and
 * creates the icon, the text and the buttons. The host may then answer for the user. Otherwise Run
 * disables the owner and runs the modal loop. A click, a mnemonic letter, Esc or the close box all
 * go through Answer, which accepts only the ids of buttons the box shows and ends the loop with
 * that id.
 */
#include "platform/controls/MessageBoxDialog.h"

#include "platform/controls/ControlDefs.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/Host.h"
#include "platform/win/CWnd.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qv {

namespace {

// Spacing in pixels around the client edges and between the icon, the text and the buttons; the
// body starts two margins down.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconId = 20;     // the owner-drawn icon
constexpr int kTextId = 0xFFFF;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// DT_CALCRECT wraps the text at this width, so a long message makes the box taller, not wider.
constexpr int kMaxTextWidth = 420;
// Title bars of desktops write the caption in a bold font of about 11 points (15 pixels) and put
// the window's icon and up to three buttons beside it (a window manager may show minimise and
// maximise whatever a dialog asks for), each about 24 pixels with its margins.
constexpr int kCaptionFontHeight = 15;
// Four 24-pixel slots for the icon and three caption buttons, plus another 24: 120 pixels added to
// the caption's measured width.
constexpr int kCaptionButtonsRoom = 4 * 24 + 24;
// The caption alone never makes the client area wider than this.
constexpr int kMaxCaptionWidth = 640;

// A button's command id and label; a '&' in the label marks the letter PreTranslateMessage answers
// to.
struct BoxButton {
    int id;
    const char16_t* text;
};

// Maps the MB_TYPEMASK bits to buttons in display order; any other value, MB_OK included, gets a
// single OK. Build picks the default button by its index in this list.
std::vector<BoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"确定"}, {IDCANCEL, u"取消"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"中止(&A)"}, {IDRETRY, u"重试(&R)"}, {IDIGNORE, u"忽略(&I)"}};
    case MB_YESNOCANCEL: return {{IDYES, u"是(&Y)"}, {IDNO, u"否(&N)"}, {IDCANCEL, u"取消"}};
    case MB_YESNO: return {{IDYES, u"是(&Y)"}, {IDNO, u"否(&N)"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"重试(&R)"}, {IDCANCEL, u"取消"}};
    default: return {{IDOK, u"确定"}};
    }
}

// m_buttons is fixed at construction; Build must succeed before Run, which shows m_hWnd and
// focuses the default button that Build recorded.
class CMessageBoxWnd : public CWnd {
public:
    CMessageBoxWnd(UINT type) : m_type(type), m_buttons(ButtonsOf(type)) {}
    BOOL Build(HWND owner, const CString& text, const CString& caption);
    int Run(HWND owner);

    BOOL PreTranslateMessage(MSG* msg) override {
        // A button's underlined letter answers with it ("是(&Y)": Y), with or without Alt.
        if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
            char16_t typed = static_cast<char16_t>(msg->wParam);
            // Lowercase letters become uppercase, so 'y' and 'Y' both pick 是(&Y); labels without
            // '&' never match.
            if (typed >= u'a' && typed <= u'z') typed = static_cast<char16_t>(typed - u'a' + u'A');
            for (const BoxButton& b : m_buttons) {
                const char16_t* amp = std::char_traits<char16_t>::find(b.text, std::char_traits<char16_t>::length(b.text), u'&');
                // amp[1] is the character after the first '&': for 重试(&R) it is 'R'.
                if (amp && amp[1] == typed) {
                    Answer(b.id);
                    return TRUE;
                }
            }
        }
        // Other key messages go to IsDialogMessage for dialog keyboard handling; everything else
        // returns FALSE and is dispatched normally.
        if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) return ::IsDialogMessage(m_hWnd, msg);
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool HasButton(int id) const {
        return std::any_of(m_buttons.begin(), m_buttons.end(), [id](const BoxButton& b) { return b.id == id; });
    }
    void Answer(int id);
    void DrawIcon(const DRAWITEMSTRUCT* dis) const;

    UINT m_type;
    std::vector<BoxButton> m_buttons;
    // The id of the default button, not its index; set by Build and used by Run to place focus.
    int m_default = 0;
};

void CMessageBoxWnd::Answer(int id) {
    // Esc or the close box: Cancel when there is one, OK when it is alone, nothing otherwise.
    if (id == IDCANCEL && !HasButton(IDCANCEL)) {
        if (m_buttons.size() == 1) id = m_buttons[0].id;
        else return;
    }
    // Ids of buttons the box lacks are dropped, such as a stray IDYES in an OK box.
    if (!HasButton(id)) return;
    // EndModalLoop is called only while the loop continues; the id becomes RunModalLoop's result
    // in Run.
    if (ContinueModal()) EndModalLoop(id);
}

LRESULT CMessageBoxWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // The buttons' control ids are the answer values, so the clicked control's id is the
        // answer itself.
        if (HIWORD(wParam) == BN_CLICKED) Answer(LOWORD(wParam));
        return 0;
    // The close box takes the same path as Esc: IDCANCEL, mapped by the rule in Answer.
    case WM_CLOSE: Answer(IDCANCEL); return 0;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only the icon static is owner-drawn; TRUE is returned for any item.
        if (dis->CtlID == static_cast<UINT>(kIconId)) DrawIcon(dis);
        return TRUE;
    }
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Wraps the item's DC with Attach and Detaches it afterwards, so the CDC does not keep it; the
// MB_ICONMASK bits choose the icon.
void CMessageBoxWnd::DrawIcon(const DRAWITEMSTRUCT* dis) const {
    CDC dc;
    dc.Attach(dis->hDC);
    StylePainter::PaintMessageIcon(dc, dis->rcItem, m_type & MB_ICONMASK);
    dc.Detach();
}

// Example for MB_YESNO with an icon and text measured 200 by 14, labels within 75: textLeft
// 12+32+12 = 56, bodyHeight max(14,32) = 32, buttonsWidth 2*(75+6)-6 = 156, clientWidth
// max(56+200+24, 156+24) = 280 before the caption check, buttonsTop 24+32+12 = 68, clientHeight
// 68+23+12 = 103.
BOOL CMessageBoxWnd::Build(HWND owner, const CString& text, const CString& caption) {
    // A template that carries only a font, so that DialogFont can make the box's font from it.
    static const DialogTemplate kFontOnly{0, u"", DS_SETFONT, 0, u"宋体", 9, 0, 0, 0, 0, {}};
    HFONT font = DialogFont(kFontOnly);
    bool icon = (m_type & MB_ICONMASK) != 0;

    // The text's size, wrapped at the widest a message box allows.
    HDC screen = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    RECT textRect{0, 0, kMaxTextWidth, 0};
    // textRect starts 420 wide and zero high; DT_CALCRECT rewrites it to the wrapped extent
    // without drawing, and DT_NOPREFIX keeps '&' literal, as SS_NOPREFIX does on the static.
    DrawText(screen, text.GetString(), text.GetLength(), &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int buttonWidth = kButtonWidth;
    for (const BoxButton& b : m_buttons) {
        SIZE ext{};
        GetTextExtentPoint32(screen, b.text, -1, &ext);
        // All buttons share one width: 75, or the widest label plus 16 pixels if that is more.
        buttonWidth = std::max<int>(buttonWidth, ext.cx + 16);
    }
    // The desktop writes the caption in its title bar, in a larger bold font, beside its buttons:
    // a box as narrow as its text would show the caption cut ("Quarv...nExe").
    LOGFONT titleFont{};
    titleFont.lfHeight = -kCaptionFontHeight;
    titleFont.lfWeight = FW_BOLD;
    titleFont.lfCharSet = DEFAULT_CHARSET;
    // Six characters copies "Arial" with its terminating zero.
    std::char_traits<char16_t>::copy(titleFont.lfFaceName, u"Arial", 6);
    HFONT title = CreateFontIndirect(&titleFont);
    SelectObject(screen, title);
    SIZE captionExtent{};
    GetTextExtentPoint32(screen, caption.GetString(), caption.GetLength(), &captionExtent);
    // A caption 200 pixels wide gives 200+120 = 320, under the 640 cap.
    const int captionWidth = std::min<int>(captionExtent.cx + kCaptionButtonsRoom, kMaxCaptionWidth);
    // The original font is selected back before the title font and the DC are deleted.
    SelectObject(screen, old);
    DeleteObject(title);
    DeleteDC(screen);

    int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    int textWidth = textRect.right - textRect.left;
    // At least 12 high, so empty text still gets a line.
    int textHeight = std::max<int>(textRect.bottom - textRect.top, 12);
    int bodyHeight = std::max(textHeight, icon ? kIconSize : 0);
    int buttonsWidth = static_cast<int>(m_buttons.size()) * (buttonWidth + kButtonGap) - kButtonGap;
    int clientWidth = std::max(textLeft + textWidth + kMargin * 2, buttonsWidth + 2 * kMargin);
    // 120 is the smallest client width; captionWidth keeps the title-bar text from being cut.
    clientWidth = std::max(clientWidth, std::max(120, captionWidth));
    int buttonsTop = kMargin * 2 + bodyHeight + kMargin;
    int clientHeight = buttonsTop + kButtonHeight + kMargin;

    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    CRect frame(0, 0, clientWidth, clientHeight);
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    CRect area;
    // Centred over a visible owner, otherwise over the work area.
    if (owner && ::IsWindowVisible(owner)) ::GetWindowRect(owner, &area);
    else ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    int x = area.left + (area.Width() - frame.Width()) / 2, y = area.top + (area.Height() - frame.Height()) / 2;
    if (!CreateEx(WS_EX_DLGMODALFRAME, u"#32770", caption.GetString(), style, x, y, frame.Width(), frame.Height(), owner,
                  nullptr))
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // Creates a visible child whose id is passed in the HMENU slot, as child windows take it, and
    // gives it the box's font.
    auto make = [&](LPCTSTR cls, LPCTSTR label, DWORD st, const CRect& r, int id) {
        HWND h = ::CreateWindowEx(0, cls, label, WS_CHILD | WS_VISIBLE | st, r.left, r.top, r.Width(), r.Height(), m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return h;
    };
    if (icon) make(WC_STATIC, u"", SS_OWNERDRAW, CRect(kMargin, kMargin * 2, kMargin + kIconSize, kMargin * 2 + kIconSize), kIconId);
    // Centres the text against the icon: bodyHeight 32 and textHeight 14 give textTop 24+9 = 33.
    int textTop = kMargin * 2 + (bodyHeight - textHeight) / 2;
    make(WC_STATIC, text.GetString(), SS_LEFT | SS_NOPREFIX, CRect(textLeft, textTop, textLeft + textWidth + 2, textTop + textHeight), kTextId);

    // Picks index 2, 1 or 0 from the MB_DEFBUTTON bits; an index past the last button, such as
    // MB_DEFBUTTON3 on OK/Cancel, falls back to the first.
    UINT defIndex = (m_type & MB_DEFBUTTON3) == MB_DEFBUTTON3 ? 2 : (m_type & MB_DEFBUTTON2) ? 1 : 0;
    if (defIndex >= m_buttons.size()) defIndex = 0;
    int bx = (clientWidth - buttonsWidth) / 2;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Every button is a tab stop; WS_GROUP only on the first makes the row one group.
        DWORD st = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        make(WC_BUTTON, m_buttons[i].text, st, CRect(bx, buttonsTop, bx + buttonWidth, buttonsTop + kButtonHeight), m_buttons[i].id);
        bx += buttonWidth + kButtonGap;
    }
    m_default = m_buttons[defIndex].id;
    // DM_SETDEFID names the button that Enter presses.
    SendMessage(DM_SETDEFID, static_cast<WPARAM>(m_default));
    return TRUE;
}

// The owner is disabled only if it was enabled, and re-enabled only in that case, so an owner that
// was already disabled stays disabled.
int CMessageBoxWnd::Run(HWND owner) {
    bool reenable = false;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        reenable = true;
    }
    // Reset before the loop starts; Answer's EndModalLoop supplies the answer.
    m_nModalResult = -1;
    ShowWindow(SW_SHOW);
    ::SetFocus(::GetDlgItem(m_hWnd, m_default));
    int result = RunModalLoop(0);
    // IsWindow covers an owner destroyed while the box was open.
    if (reenable && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    return result;
}

}  // namespace

// The owner becomes its top-level ancestor, so centring and disabling act on the whole window, not
// on a child control. Returns 0 if the box cannot be created. The box is built even when the host
// answers, so record.dialog names a real window; it is destroyed either way.
int RunMessageBox(HWND owner, const CString& text, const CString& caption, UINT type) {
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    CMessageBoxWnd box(type);
    if (!box.Build(owner, text, caption)) return 0;
    MessageBoxRecord record;
    record.owner = owner;
    record.text = text;
    record.caption = caption;
    record.type = type;
    record.dialog = box.m_hWnd;
    int result = GetHost().AnswerMessageBox(record) ? record.result : box.Run(owner);
    box.DestroyWindow();
    return result;
}

}  // namespace qv
