/*
 * Keeps an ordered list of tab items, owned here and deleted on removal or destruction. Each
 * visible item appears either as a full-width button in a stack or, once collapsed, as an icon in
 * a strip, and the selected item's page window fills the remaining area. RecalcLayout turns the
 * collapse flags, fonts and icon sizes into rectangles for the caption, page, splitter, buttons,
 * strip and menu button, and moves the selected page into place; OnPaint then passes each
 * rectangle to virtual drawing hooks. The pointers m_selected, m_hovered and m_held are shared by
 * layout, painting and mouse handling. A click, or resting on an item for the hover delay, selects
 * it, and dragging the splitter moves items between the stack and the strip, followed by Update.
 */
#include "browser/OutlookTabCtrlBase.h"

#include "browser/VirtualWindowClient.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/controls/CToolTipCtrl.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(OutlookTabCtrlBase, CWnd)

OutlookTabItem* const OutlookTabCtrlBase::kHitSplitter = reinterpret_cast<OutlookTabItem*>(1);
// These two small integer addresses cannot belong to a heap item. They let HitTest and m_held
// report the splitter and the menu button in the same pointer type, so code must compare a hit
// against them before dereferencing it.
OutlookTabItem* const OutlookTabCtrlBase::kHitMenuButton = reinterpret_cast<OutlookTabItem*>(2);

BEGIN_MESSAGE_MAP(OutlookTabCtrlBase, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

OutlookTabCtrlBase::OutlookTabCtrlBase() {
    // The delay is read in seconds, default 1.0, and truncated to milliseconds: 1.25 gives 1250.
    const double delay = CIniFile::GetDouble(u"common", u"TabDelay", 1.0, g_strUserIni);
    m_hoverDelay = static_cast<int>(std::trunc(delay * 1000));
}

OutlookTabCtrlBase::~OutlookTabCtrlBase() {
    // The list owns its items, so every remaining item is freed with the pane.
    for (OutlookTabItem* item : m_items) delete item;
    m_items.clear();
}

BOOL OutlookTabCtrlBase::Create(LPCTSTR, LPCTSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPVOID) {
    // This MFC-style overload ignores the class and window names and forwards the rest.
    return Create(parent, style, rect, id);
}

BOOL OutlookTabCtrlBase::Create(CWnd* parent, DWORD style, const RECT& rect, UINT id) {
    // The stock GUI font is set before the window exists, so a subclass's OnCreate, which runs
    // inside CreateEx, can replace it.
    CFont* gui = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    SetButtonFont(gui);
    SetCaptionFont(gui);
    // WS_BORDER is removed from the real style. The pane draws its own border, using OnNcCalcSize
    // to reserve it and OnNcPaint to paint it.
    m_ownBorder = (style & WS_BORDER) != 0;
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    // WS_CLIPCHILDREN keeps the pane's painting off its child windows.
    if (!CWnd::CreateEx(0, className, u"", (style & ~WS_BORDER) | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    if (!Initialize()) return FALSE;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOCOPYBITS | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

// ---- settings ----

void OutlookTabCtrlBase::SetImageLists(const TabIconList* button, const TabIconList* strip,
                                       const TabIconList* buttonDisabled, const TabIconList* stripDisabled) {
    const TabIconList* lists[4] = {button, strip, buttonDisabled, stripDisabled};
    for (int i = 0; i < 4; ++i) {
        // A null argument leaves the earlier list and its cached size in place.
        if (!lists[i]) continue;
        m_imageLists[i] = std::make_unique<TabIconList>(*lists[i]);
        // The icon sizes are cached for the height and width computations below.
        m_iconSizes[i] = lists[i]->GetIconSize();
    }
}

namespace {

void CopyFont(CFont& target, CFont* source) {
    LOGFONT lf;
    // A null, handleless or unreadable source leaves the target unchanged. Otherwise the target is
    // rebuilt from the LOGFONT, so the caller's font need not outlive the call.
    if (!source || !source->GetSafeHandle() || !source->GetLogFont(&lf)) return;
    target.DeleteObject();
    target.CreateFontIndirect(&lf);
}

// The height of "H" in a font, measured on a screen DC.
int LetterHeight(CFont& font) {
    CDC dc;
    // The memory DC is compatible with the screen; if it cannot be made, the height counts as 0.
    if (!dc.CreateCompatibleDC(nullptr)) return 0;
    CFont* old = dc.SelectObject(&font);
    const int h = dc.GetTextExtent(u"H", 1).cy;
    dc.SelectObject(old);
    return h;
}

}  // namespace

void OutlookTabCtrlBase::SetCaptionFont(CFont* font) { CopyFont(m_captionFont, font); }
void OutlookTabCtrlBase::SetButtonFont(CFont* font) { CopyFont(m_buttonFont, font); }

void OutlookTabCtrlBase::Update() {
    RecalcLayout();
    // Layout runs even without a window, for the collapse flags; the repaint needs a window and
    // does not erase the background.
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- geometry ----

int OutlookTabCtrlBase::GetCaptionHeight() { return LetterHeight(m_captionFont) + 6; }

int OutlookTabCtrlBase::GetButtonHeight() {
    int h = LetterHeight(m_buttonFont);
    // A button is as tall as its text or its tallest icon, plus 6: with text height 13 and
    // 16-pixel icons, that is 22.
    h = std::max<int>(h, m_iconSizes[kButtonList].cy);
    h = std::max<int>(h, m_iconSizes[kButtonDisabledList].cy);
    return h + 6;
}

int OutlookTabCtrlBase::GetStripHeight() {
    // The strip is never shorter than a button, even when its icons are smaller.
    const int icon = std::max<int>(m_iconSizes[kStripList].cy, m_iconSizes[kStripDisabledList].cy) + 6;
    return std::max(icon, GetButtonHeight());
}

int OutlookTabCtrlBase::GetStripButtonWidth() {
    return std::max<int>(m_iconSizes[kStripList].cx, m_iconSizes[kStripDisabledList].cx) + 6;
}

void OutlookTabCtrlBase::GetItemDrawState(UINT state, bool* highlighted, bool* pressed) {
    const bool selected = (state & kStateSelected) != 0;
    const bool hovered = (state & kStateHovered) != 0;
    const bool held = (state & kStateHeld) != 0;
    // m_held is the pane's own press, not the item's bit. With nothing held, a button is
    // highlighted when exactly one of selected and hovered holds, and pressed when both do. While
    // something is held, only the selection highlights, and only the held item under the pointer
    // shows pressed.
    if (!m_held) {
        *highlighted = selected != hovered;
        *pressed = selected && hovered;
    } else {
        *highlighted = selected;
        *pressed = hovered && held;
    }
}

UINT OutlookTabCtrlBase::GetItemState(const OutlookTabItem* item) const {
    UINT state = 0;
    // A null item yields 0. The sentinel pointers can match m_hovered or m_held.
    if (item && item == m_selected) state |= kStateSelected;
    if (item && item == m_hovered) state |= kStateHovered;
    if (item && item == m_held) state |= kStateHeld;
    return state;
}

// ---- items ----

OutlookTabItem* OutlookTabCtrlBase::AddItem(CWnd* page, CString text, int buttonImage, int stripImage) {
    return InsertItem(nullptr, page, text, buttonImage, stripImage);
}

OutlookTabItem* OutlookTabCtrlBase::InsertItem(OutlookTabItem* before, CWnd* page, CString text, int buttonImage,
                                               int stripImage) {
    auto* item = new OutlookTabItem;
    item->page = page ? page->GetSafeHwnd() : nullptr;
    item->text = text;
    item->buttonImage = buttonImage;
    item->stripImage = stripImage;
    // A null or unknown before makes std::find return end, so the item is appended.
    auto at = std::find(m_items.begin(), m_items.end(), before);
    m_items.insert(at, item);
    // The first usable item becomes the selection; a later item's page is hidden so only the
    // selected page shows.
    if (!m_selected) {
        m_selected = GetFirstEnabledItem();
    } else if (item->page) {
        ::ShowWindow(item->page, SW_HIDE);
    }
    return item;
}

void OutlookTabCtrlBase::DeleteItem(OutlookTabItem* item) {
    auto at = std::find(m_items.begin(), m_items.end(), item);
    // A pointer that is not in the list is ignored.
    if (at == m_items.end()) return;
    m_items.erase(at);
    // Every cached pointer to the item is cleared before it is freed, and the selection moves to
    // the first enabled item.
    if (m_firstButton == item) m_firstButton = nullptr;
    if (m_lastButton == item) m_lastButton = nullptr;
    if (m_hovered == item) m_hovered = nullptr;
    if (m_held == item) m_held = nullptr;
    if (m_selected == item) m_selected = GetFirstEnabledItem();
    delete item;
}

void OutlookTabCtrlBase::DeleteAllItems() {
    for (OutlookTabItem* item : m_items) delete item;
    m_items.clear();
    m_selected = m_firstButton = m_lastButton = nullptr;
    // m_hovered and m_held are reset only when IsItem accepts them.
    if (IsItem(m_hovered)) m_hovered = nullptr;
    if (IsItem(m_held)) m_held = nullptr;
}

void OutlookTabCtrlBase::MoveItem(OutlookTabItem* before, OutlookTabItem* item) {
    auto from = std::find(m_items.begin(), m_items.end(), item);
    // Moving an item before itself, or an item not in the list, does nothing.
    if (from == m_items.end() || before == item) return;
    m_items.erase(from);
    // before is looked up after item has been removed; a null or unknown before puts item at the
    // end.
    m_items.insert(std::find(m_items.begin(), m_items.end(), before), item);
}

void OutlookTabCtrlBase::SelectItem(OutlookTabItem* item) {
    // Invalid, already selected, hidden or disabled items are ignored.
    if (!IsItemValid(item) || item == m_selected || !item->visible || item->disabled) return;
    if (item->page) {
        JoinTabOrder(item->page);
        ::MoveWindow(item->page, m_rcPage.left, m_rcPage.top, m_rcPage.Width(), m_rcPage.Height(), TRUE);
        ::ShowWindow(item->page, SW_SHOW);
    }
    // The new page is shown before the old one is hidden, and a page shared by both items is left
    // showing.
    if (m_selected && m_selected->page && m_selected->page != item->page) ::ShowWindow(m_selected->page, SW_HIDE);
    m_selected = item;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

OutlookTabItem* OutlookTabCtrlBase::GetItem(int index) const {
    // An out-of-range index yields null.
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

int OutlookTabCtrlBase::GetItemIndex(const OutlookTabItem* item) const {
    auto at = std::find(m_items.begin(), m_items.end(), item);
    return at == m_items.end() ? -1 : static_cast<int>(at - m_items.begin());
}

// Only visible items are counted. A hidden or unknown item gives -1.
int OutlookTabCtrlBase::GetVisibleIndex(const OutlookTabItem* item) const {
    int index = 0;
    for (const OutlookTabItem* i : m_items) {
        if (!i->visible) continue;
        if (i == item) return index;
        ++index;
    }
    return -1;
}

OutlookTabItem* OutlookTabCtrlBase::GetFirstVisibleItem() const {
    for (OutlookTabItem* i : m_items)
        if (i->visible) return i;
    return nullptr;
}

OutlookTabItem* OutlookTabCtrlBase::GetLastVisibleItem() const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->visible) return *it;
    return nullptr;
}

OutlookTabItem* OutlookTabCtrlBase::GetFirstEnabledItem() const {
    for (OutlookTabItem* i : m_items)
        if (i->visible && !i->disabled) return i;
    return nullptr;
}

OutlookTabItem* OutlookTabCtrlBase::GetItemByPageId(int id) const {
    // This returns the first item whose page window has the given control id.
    for (OutlookTabItem* i : m_items)
        if (i->page && ::GetDlgCtrlID(i->page) == id) return i;
    return nullptr;
}

void OutlookTabCtrlBase::SetItemImages(OutlookTabItem* item, int buttonImage, int stripImage) {
    item->buttonImage = buttonImage;
    item->stripImage = stripImage;
}

void OutlookTabCtrlBase::GetItemImages(const OutlookTabItem* item, int* buttonImage, int* stripImage) const {
    if (buttonImage) *buttonImage = item->buttonImage;
    if (stripImage) *stripImage = item->stripImage;
}

// ---- the strip ----

int OutlookTabCtrlBase::GetButtonCount() const {
    // Counts visible items up to the first visible collapsed one; the count relies on RecalcLayout
    // keeping collapsed items as a tail.
    int n = 0;
    for (const OutlookTabItem* i : m_items) {
        if (!i->visible) continue;
        if (i->collapsed) break;
        ++n;
    }
    return n;
}

int OutlookTabCtrlBase::GetStripCount() const {
    int n = 0;
    for (const OutlookTabItem* i : m_items)
        if (i->visible && i->collapsed) ++n;
    return n;
}

void OutlookTabCtrlBase::SetButtonCount(int count) {
    int seen = 0;
    for (OutlookTabItem* i : m_items) {
        if (!i->visible) continue;
        // The first count visible items become buttons and the rest go to the strip. With 5
        // visible items and count 2, the last three are collapsed. A count of 0 or less collapses
        // all of them. Hidden items keep their flags.
        i->collapsed = seen >= count;
        ++seen;
    }
}

void OutlookTabCtrlBase::CollapseOne() {
    // Working from the end, this collapses items until a visible one is collapsed, so hidden items
    // passed on the way are collapsed too and the collapsed items stay a tail.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        OutlookTabItem* i = *it;
        if (i->collapsed) continue;
        i->collapsed = true;
        if (i->visible) return;
    }
}

void OutlookTabCtrlBase::ExpandOne() {
    // This mirrors CollapseOne from the front: hidden items are expanded on the way until a
    // visible one is.
    for (OutlookTabItem* i : m_items) {
        if (!i->collapsed) continue;
        i->collapsed = false;
        if (i->visible) return;
    }
}

bool OutlookTabCtrlBase::IsStripVisible() const {
    // The strip shows whenever the menu button does, or empty strips are not hidden, or it holds
    // at least one icon.
    return m_menuButtonShown || !m_hideEmptyStrip || GetStripCount() >= 1;
}

OutlookTabItem* OutlookTabCtrlBase::HitTest(CPoint point) const {
    for (OutlookTabItem* i : m_items) {
        if (!i->visible || !i->rect.PtInRect(point)) continue;
        // A disabled item under the point makes the hit null, without going on to the splitter or
        // the menu button.
        return i->disabled ? nullptr : i;
    }
    if (m_rcSplitter.PtInRect(point)) return kHitSplitter;
    if (m_rcMenuButton.PtInRect(point)) return kHitMenuButton;
    return nullptr;
}

// ---- layout ----

void OutlookTabCtrlBase::RecalcLayout() {
    // Collapsed items form a tail of the list: from the first visible collapsed item on, all are.
    m_firstButton = m_lastButton = nullptr;
    // The first visible collapsed item, at index i, decides the flags for the whole list: every
    // item from i on is collapsed and every item before it is expanded, hidden ones included. The
    // first and last visible buttons are tracked up to that point.
    for (size_t i = 0; i < m_items.size(); ++i) {
        OutlookTabItem* item = m_items[i];
        if (item->visible && item->collapsed) {
            for (size_t j = 0; j < m_items.size(); ++j) m_items[j]->collapsed = j >= i;
            break;
        }
        if (item->visible) {
            if (!m_firstButton) m_firstButton = item;
            m_lastButton = item;
        }
    }
    // Without a window only the flags are set; rectangles, pages and tooltips wait for one.
    if (!GetSafeHwnd()) return;

    const int n = GetButtonCount();
    const int m = GetStripCount();
    const int H = GetButtonHeight();
    const int W = GetStripButtonWidth();
    const bool strip = IsStripVisible();
    // With no button and no strip the formula would give -1; a stack is never less than empty.
    const int S = std::max(0, n * H + n - 1 + (strip ? 1 : 0));
    const int T = strip ? GetStripHeight() : 0;
    const int P = GetSplitterHeight();

    CRect client;
    GetClientRect(&client);
    CRect rest = client;
    m_rcCaption = client;
    if (m_captionShown) {
        if (!m_captionAtBottom) {
            m_rcCaption.bottom = m_rcCaption.top + GetCaptionHeight();
            rest.top = m_rcCaption.bottom;
        } else {
            m_rcCaption.top = m_rcCaption.bottom - GetCaptionHeight();
            rest.bottom = m_rcCaption.top;
        }
    }
    m_rcPage = m_rcMenuButton = m_rcStrip = m_rcButtons = m_rcSplitter = rest;

    // When shown, the menu button takes one strip-icon width at the right edge, and the strip
    // takes the rest.
    m_rcMenuButton.left = m_rcMenuButton.right - (m_menuButtonShown ? W : 0);
    m_rcStrip.right = m_rcMenuButton.left;

    // Layouts 0 and 1 stack from the bottom edge of the remaining area and layouts 2 and 3 from
    // its top, so the page gets whatever is left.
    switch (m_layout) {
    case 0:  // page, splitter, buttons, strip
        m_rcMenuButton.top = m_rcStrip.top = rest.bottom - T;
        m_rcButtons.bottom = m_rcStrip.top;
        m_rcButtons.top = m_rcButtons.bottom - S;
        m_rcSplitter.bottom = m_rcButtons.top;
        m_rcSplitter.top = m_rcSplitter.bottom - P;
        m_rcPage.bottom = m_rcSplitter.top;
        break;
    case 1:  // page, splitter, strip, buttons
        m_rcMenuButton.bottom = m_rcButtons.bottom - S;
        m_rcButtons.top = m_rcMenuButton.bottom;
        m_rcStrip.bottom = m_rcButtons.top;
        m_rcMenuButton.top = m_rcStrip.top = m_rcStrip.bottom - T;
        m_rcSplitter.bottom = m_rcStrip.top;
        m_rcSplitter.top = m_rcSplitter.bottom - P;
        m_rcPage.bottom = m_rcSplitter.top;
        break;
    case 2:  // strip, buttons, splitter, page
        m_rcMenuButton.bottom = m_rcStrip.top + T;
        m_rcButtons.top = m_rcMenuButton.bottom;
        m_rcStrip.bottom = m_rcButtons.top;
        m_rcButtons.bottom = m_rcButtons.top + S;
        m_rcSplitter.top = m_rcButtons.bottom;
        m_rcSplitter.bottom = m_rcSplitter.top + P;
        m_rcPage.top = m_rcSplitter.bottom;
        break;
    default:  // 3: buttons, strip, splitter, page
        m_rcMenuButton.top = m_rcButtons.top + S;
        m_rcButtons.bottom = m_rcMenuButton.top;
        m_rcStrip.top = m_rcButtons.bottom;
        m_rcMenuButton.bottom = m_rcStrip.bottom = m_rcStrip.top + T;
        m_rcSplitter.top = m_rcStrip.bottom;
        m_rcSplitter.bottom = m_rcSplitter.top + P;
        m_rcPage.top = m_rcSplitter.bottom;
        break;
    }

    const bool separatorOnTop = m_layout == 1 || m_layout == 2;
    int k = 0, j = 0;
    for (OutlookTabItem* item : m_items) {
        if (!item->visible) continue;
        if (item->collapsed) {
            CRect r = m_rcStrip;
            // Strip icons are right-aligned unless left alignment is set or they do not fit. With
            // 3 icons of width 22 in a 200-pixel strip, the first starts 66 pixels from the right.
            if (!m_stripLeftAligned && m * W < m_rcStrip.Width()) r.left = m_rcStrip.right - m * W;
            r.left += j * W;
            r.right = r.left + W;
            item->rect = r;
            ++j;
            continue;
        }
        CRect r = m_rcButtons;
        // A button normally spans H+1 pixels including its separator; the last one is clipped to
        // the stack's bottom. With separators on top and no strip, the first button has no
        // separator and is H tall, and later ones start one pixel higher. With H=22, button 1
        // spans 22..45, matching S = 45 for two buttons.
        if (!separatorOnTop || strip) {
            r.top = m_rcButtons.top + (H + 1) * k;
            r.bottom = std::min<int>(r.top + H + 1, m_rcButtons.bottom);
        } else if (k == 0) {
            r.top = m_rcButtons.top;
            r.bottom = r.top + H;
        } else {
            r.top = m_rcButtons.top + (H + 1) * k - 1;
            r.bottom = r.top + H + 1;
        }
        item->rect = r;
        ++k;
    }

    OutlookTabItem* before = m_selected;
    // The selection is repaired if it became invalid, hidden or disabled, and its page is moved
    // into the new page rectangle.
    if (!IsItemValid(m_selected) || !m_selected->visible || m_selected->disabled) m_selected = GetFirstEnabledItem();
    if (m_selected && m_selected->page) {
        JoinTabOrder(m_selected->page);
        ::MoveWindow(m_selected->page, m_rcPage.left, m_rcPage.top, m_rcPage.Width(), m_rcPage.Height(), TRUE);
        if (!::IsWindowVisible(m_selected->page)) ::ShowWindow(m_selected->page, SW_SHOW);
    }
    // The previously selected page is hidden only if it is not also the new selection's page.
    if (before != m_selected && IsItemValid(before) && before->page &&
        (!m_selected || before->page != m_selected->page))
        ::ShowWindow(before->page, SW_HIDE);

    // Strip rectangles may have moved, so the tooltips are rebuilt.
    UpdateToolTips();
}

void OutlookTabCtrlBase::UpdateToolTips() {
    // The strip icons' tooltips need the tooltip control a derived class supplies in Initialize;
    // without one there are none.
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd()) return;
    // The earlier tools are removed by ids 1..count, the consecutive ids the loop below hands out.
    for (int id = m_pToolTip->GetToolCount(); id >= 1; --id) m_pToolTip->DelTool(this, static_cast<UINT_PTR>(id));
    UINT_PTR id = 1;
    for (const OutlookTabItem* item : m_items) {
        if (!item->visible || !item->collapsed) continue;
        // An id whose tool could not be added is given to the next item.
        if (m_pToolTip->AddTool(this, item->text, &item->rect, id)) ++id;
    }
}

// Every resize lays everything out again.
void OutlookTabCtrlBase::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

// ---- painting ----

void OutlookTabCtrlBase::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CWnd::OnNcCalcSize(calcValidRects, params);
    if (m_ownBorder && params) {
        // With the pane's own border, the client area shrinks by the border width on each side.
        const int b = GetBorderWidth();
        RECT& r = params->rgrc[0];
        r.left += b;
        r.top += b;
        r.right -= b;
        r.bottom -= b;
    }
}

void OutlookTabCtrlBase::OnNcPaint() {
    CWnd::OnNcPaint();
    // The border is painted only when Create saw WS_BORDER.
    if (!m_ownBorder) return;
    CWindowDC dc(this);
    DrawBorder(&dc);
}

void OutlookTabCtrlBase::OnPaint() {
    VirtualWindowClient dc(this);
    // If the DC cannot be prepared, the paint does nothing.
    if (!dc.IsReady()) return;

    if (m_captionShown) {
        CFont* old = dc.SelectObject(&m_captionFont);
        DrawCaption(&dc, &m_rcCaption);
        dc.SelectObject(old);
    }
    DrawSplitter(&dc, &m_rcSplitter);
    if (m_menuButtonShown) DrawMenuButton(&dc, &m_rcMenuButton);
    const bool strip = IsStripVisible();
    // The whole strip gets a plain background first, and the icons are drawn over it.
    if (strip) DrawButtonBackground(&dc, 0, &m_rcStrip);

    CFont* oldFont = dc.SelectObject(&m_buttonFont);
    const int buttons = GetButtonCount();
    int k = 0;
    for (OutlookTabItem* item : m_items) {
        if (!item->visible) continue;
        // Each item is painted clipped to its own rectangle, with the DC state restored
        // afterwards, so a hook cannot paint outside its item or leak DC changes.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&item->rect);
        if (item->collapsed) {
            DrawStripIcon(&dc, item, item);
        } else {
            // Each button carries one separator line towards its neighbour, or towards the strip.
            bool separator = true;
            // With a strip, every button carries a separator. Without one, the first button lacks
            // it when separators go on top, and otherwise the last one does, matching the heights
            // RecalcLayout gave.
            if (!strip) separator = (m_layout == 1 || m_layout == 2) ? k != 0 : k != buttons - 1;
            DrawButton(&dc, item, item, separator);
            ++k;
        }
        dc.RestoreDC(saved);
    }
    dc.SelectObject(oldFont);
    // With no selection, the page area is blanked with the window colour.
    if (!m_selected) dc.FillSolidRect(&m_rcPage, ::GetSysColor(COLOR_WINDOW));
}

// ---- mouse and timers ----

LRESULT OutlookTabCtrlBase::OnNcHitTest(CPoint point) {
    CPoint p = point;
    ScreenToClient(&p);
    // The splitter is reported as a custom hit code, so clicks on it arrive in the non-client
    // handlers below.
    if (m_rcSplitter.PtInRect(p)) return kHitCodeSplitter;
    return CWnd::OnNcHitTest(point);
}

BOOL OutlookTabCtrlBase::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (hitTest == kHitCodeSplitter && m_splitterMovable) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void OutlookTabCtrlBase::OnNcLButtonDown(UINT hitTest, CPoint point) {
    if (hitTest == kHitCodeSplitter && m_splitterMovable) {
        // The drag start is kept in client coordinates, together with the button count at that
        // moment. The capture routes later moves to OnMouseMove even outside the pane.
        m_dragStart = point;
        ScreenToClient(&m_dragStart);
        m_dragCount = GetButtonCount();
        m_held = kHitSplitter;
        SetCapture();
    }
    CWnd::OnNcLButtonDown(hitTest, point);
}

void OutlookTabCtrlBase::OnNcLButtonDblClk(UINT hitTest, CPoint point) {
    if (hitTest == kHitCodeSplitter && m_splitterMovable) {
        // A double-click toggles between two states: an empty strip collapses everything,
        // otherwise every item becomes a button.
        SetButtonCount(GetStripCount() == 0 ? 0 : GetVisibleCount());
        Update();
    }
    CWnd::OnNcLButtonDblClk(hitTest, point);
}

void OutlookTabCtrlBase::OnMouseMove(UINT flags, CPoint point) {
    if (m_held == kHitSplitter) {
        // One button per button height dragged, to the nearest: 1.5 heights make two.
        const int step = GetButtonHeight() + 1;
        const int d = point.y - m_dragStart.y;
        // Example with step 23 and a 30-pixel drag upward: (60+23)/46 = 1 step, negated to -1 and
        // then, in layout 0, back to +1 button.
        int steps = (2 * std::abs(d) + step) / (2 * step);
        if (d < 0) steps = -steps;
        // Below the splitter (layouts 0 and 1) dragging up makes room for more buttons.
        if (m_layout == 0 || m_layout == 1) steps = -steps;
        // The new count stays between 0 and the number of visible items, and layout reruns only
        // when the count changes.
        const int count = std::clamp(m_dragCount + steps, 0, GetVisibleCount());
        if (count != GetButtonCount()) {
            SetButtonCount(count);
            Update();
        }
    } else {
        OutlookTabItem* hit = HitTest(point);
        // Moving onto a new target restarts the hover timer and arms it. The watch timer, which
        // notices the pointer leaving, starts only when nothing was hovered before.
        if (hit && hit != m_hovered) {
            const bool fromNothing = m_hovered == nullptr;
            m_hovered = hit;
            // A negative delay is treated as 0.
            SetTimer(kTimerHover, static_cast<UINT>(std::max(0, m_hoverDelay)));
            m_hoverArmed = TRUE;
            Invalidate(FALSE);
            if (fromNothing) m_watchTimer = SetTimer(kTimerWatch, kWatchInterval);
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void OutlookTabCtrlBase::OnLButtonDown(UINT flags, CPoint point) {
    // Disabled items hit as null, so they can never be held. The capture routes the button-up here
    // even outside the pane.
    if (OutlookTabItem* hit = HitTest(point)) {
        m_held = hit;
        Invalidate(FALSE);
        SetCapture();
    }
    CWnd::OnLButtonDown(flags, point);
}

void OutlookTabCtrlBase::OnLButtonUp(UINT flags, CPoint point) {
    if (m_held) {
        OutlookTabItem* hit = HitTest(point);
        OutlookTabItem* held = m_held;
        m_held = nullptr;
        ::ReleaseCapture();
        // A release acts only over the same thing that was pressed; releasing the splitter just
        // ends the drag.
        if (hit == held && hit != kHitSplitter) {
            if (hit == kHitMenuButton) {
                OnMenuButtonClicked(&m_rcMenuButton);
            } else if (IsItemValid(hit) && hit != m_selected && CanSelectItem(hit)) {
                SelectItem(hit);
                AfterSelection(hit);
            } else if (IsItemValid(hit) && hit == m_selected) {
                OnSelectedItemClicked(hit);
            }
        }
        Invalidate(FALSE);
    }
    CWnd::OnLButtonUp(flags, point);
}

void OutlookTabCtrlBase::AfterSelection(OutlookTabItem* item) {
    // Focus moves into the page before listeners are told of the selection.
    if (item->page) ::SetFocus(item->page);
    OnItemSelected(item);
}

void OutlookTabCtrlBase::OnTimer(UINT_PTR id) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    OutlookTabItem* hit = HitTest(cursor);
    // The hover selects only if the pointer is still over the hovered item and the timer is armed.
    // It then disarms and stops, so one rest selects once.
    if (id == kTimerHover && hit == m_hovered && IsItem(m_hovered) && m_hoverArmed) {
        m_hoverArmed = FALSE;
        OutlookTabItem* item = m_hovered;
        SelectItem(item);
        AfterSelection(item);
        KillTimer(kTimerHover);
    } else if (!hit || hit == kHitSplitter) {
        KillTimer(kTimerWatch);
        m_watchTimer = 0;
        if (m_hovered) {
            m_hovered = nullptr;
            Invalidate(FALSE);
        }
    }
    CWnd::OnTimer(id);
}

void OutlookTabCtrlBase::OnCaptureChanged(CWnd* wnd) {
    // Losing capture to anything else, including the null window from ReleaseCapture in
    // OnLButtonUp, ends the drag, the press and the hover.
    if (wnd != this) {
        if (m_watchTimer) KillTimer(m_watchTimer);
        m_watchTimer = 0;
        m_hovered = nullptr;
        m_held = nullptr;
        Invalidate(FALSE);
    }
    CWnd::OnCaptureChanged(wnd);
}

void OutlookTabCtrlBase::JoinTabOrder(HWND page) {
    // Tab goes through the controls of the tab's page and on to the rest of the window.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    ::SetWindowLongPtr(page, GWL_EXSTYLE, ::GetWindowLongPtr(page, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
}

BOOL OutlookTabCtrlBase::PreTranslateMessage(MSG* msg) {
    // Messages are relayed so the tooltip control can show the names of the strip icons.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}
