/*
 * Draws an owner-drawn picture button from looks rendered in advance: normal, pressed, hot and
 * grey for the standard image, and normal, pressed and hot for the alternate one. Each look is
 * painted over a captured copy of the parent's surface and kept in its own memory DC. The first
 * reflected WM_CTLCOLOR builds the looks that are missing. LoadImageFile re-renders the existing
 * standard looks, and the parent refreshes the background through CaptureBackground. DrawItem only
 * copies the chosen look and adds a red border when the button is selected. Mouse tracking drives
 * the hover repaint and the tooltip.
 */
#include "ui/CGdipButtonBase.h"

#include "ui/CMemDC.h"

IMPLEMENT_DYNAMIC(CGdipButtonBase, CButton)

BEGIN_MESSAGE_MAP(CGdipButtonBase, CButton)
    ON_WM_DRAWITEM()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

namespace {

// Selects how MakeLook draws the picture over the background.
enum LookKind { kNormal, kPressed, kHot, kGrey };

// Asks a tooltip to show its tip again for where the pointer now is.
constexpr UINT kTtmUpdate = WM_USER + 29;

}  // namespace

const Gdiplus::ColorMatrix& CGdipButtonBase::HotMatrix() {
    static const Gdiplus::ColorMatrix m = {{{1.05f, 0, 0, 0, 0},
                                            {0, 1.05f, 0, 0, 0},
                                            {0, 0, 1.05f, 0, 0},
                                            {0, 0, 0, 1, 0},
                                            {0.05f, 0.05f, 0.05f, 0, 1}}};
    return m;
}

// Each output channel is 0.3 R + 0.59 G + 0.11 B, so pure red becomes a grey of 0.3.
const Gdiplus::ColorMatrix& CGdipButtonBase::GreyMatrix() {
    static const Gdiplus::ColorMatrix m = {{{0.3f, 0.3f, 0.3f, 0, 0},
                                            {0.59f, 0.59f, 0.59f, 0, 0},
                                            {0.11f, 0.11f, 0.11f, 0, 0},
                                            {0, 0, 0, 1, 0},
                                            {0, 0, 0, 0, 1}}};
    return m;
}

void CGdipButtonBase::Look::Reset() {
    // The DC is deleted first, because the bitmap is still selected into it.
    dc.DeleteDC();
    bitmap.DeleteObject();
}

CGdipButtonBase::~CGdipButtonBase() {
    delete m_pAltImage;
    delete m_pStdImage;
    if (m_pToolTip) {
        if (m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
    }
}

CSize CGdipButtonBase::ClientSize() const {
    CRect rc;
    GetClientRect(&rc);
    return rc.Size();
}

BOOL CGdipButtonBase::LoadImageFile(CString path) {
    // The same path returns TRUE without reading the file again, even when the earlier load
    // failed, since the path is stored either way.
    if (path == m_strImagePath) return TRUE;
    delete m_pStdImage;
    m_pStdImage = new CGdiPlusBitmap();
    m_bHaveBitmaps = FALSE;
    BOOL loaded = m_pStdImage->Load(path.GetString());
    // CtlColor builds only looks that do not exist yet, so looks that already exist are redrawn
    // here with the new picture.
    if (m_dcStd.Made() && GetSafeHwnd()) {
        CClientDC dc(this);
        RenderStates(&dc);
    }
    m_strImagePath = path;
    return loaded;
}

BOOL CGdipButtonBase::SetSelected(BOOL bSelected) {
    m_bSelected = bSelected;
    return TRUE;
}

BOOL CGdipButtonBase::SetData(DWORD_PTR data) {
    m_dwData = data;
    return TRUE;
}

void CGdipButtonBase::CaptureBackground(CDC* pDC) {
    if (!pDC || !GetSafeHwnd()) return;
    m_dcBk.Reset();
    CWnd* parent = GetParent();
    CRect rc;
    GetWindowRect(&rc);
    if (parent) parent->ScreenToClient(&rc);
    CSize size = ClientSize();
    m_dcBk.dc.CreateCompatibleDC(pDC);
    m_dcBk.bitmap.CreateCompatibleBitmap(pDC, size.cx, size.cy);
    m_dcBk.dc.SelectObject(&m_dcBk.bitmap);
    // pDC must hold the parent's client surface; for a button at parent point (107, 0), the copy
    // starts there.
    m_dcBk.dc.BitBlt(0, 0, size.cx, size.cy, pDC, rc.left, rc.top, SRCCOPY);
}

void CGdipButtonBase::SetToggle(BOOL bToggle) {
    // Without an alternate image there is nothing to toggle to, so the call changes nothing.
    if (!m_bHaveAltImage) return;
    m_bIsToggle = bToggle;
    m_pCurBtn = bToggle ? &m_dcAlt.dc : &m_dcStd.dc;
}

void CGdipButtonBase::SetButtonType(int type) {
    m_nCurType = type;
    // Type 2 shows the grey look; any type other than 0 chooses the alternate looks in DrawItem.
    m_bIsDisabled = (type == 2);
    if (GetSafeHwnd()) Invalidate();
}

void CGdipButtonBase::SetTooltipText(CString text, BOOL bActivate) {
    if (text.IsEmpty()) return;
    if (!m_pToolTip) {
        m_pToolTip = new CToolTipCtrl();
        m_pToolTip->Create(this, 0);
        m_pToolTip->Activate(TRUE);
    }
    m_tooltext = text;
    // The tool, id 1 over the client area, is added only once; later calls replace its text.
    if (m_pToolTip->GetToolCount() == 0) {
        CRect rc;
        GetClientRect(&rc);
        m_pToolTip->AddTool(this, m_tooltext.GetString(), &rc, 1);
    }
    m_pToolTip->UpdateTipText(m_tooltext.GetString(), this, 1);
    m_pToolTip->SetDelayTime(TTDT_AUTOMATIC, 2000);
    m_pToolTip->Activate(bActivate);
}

void CGdipButtonBase::SetTooltipText(UINT nID, BOOL bActivate) {
    CString text;
    if (!text.LoadString(nID) || text.IsEmpty()) return;
    SetTooltipText(text, bActivate);
}

void CGdipButtonBase::PreSubclassWindow() {
    // The owner-draw style is forced, so that DrawItem paints the button whatever style the dialog
    // gave it.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CGdipButtonBase::PreTranslateMessage(MSG* pMsg) {
    // A quick second click is a click of its own on these buttons, not a double click.
    if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

// DrawItem copies a full look over the client area, so an erase here would only be painted over.
BOOL CGdipButtonBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CGdipButtonBase::PaintBackground(CDC* pDC) {
    CSize size = ClientSize();
    pDC->BitBlt(0, 0, size.cx, size.cy, &m_dcBk.dc, 0, 0, SRCCOPY);
}

void CGdipButtonBase::KeepAs(Look& look, CDC* pDC) {
    CSize size = ClientSize();
    look.Reset();
    look.dc.CreateCompatibleDC(pDC);
    look.bitmap.CreateCompatibleBitmap(pDC, size.cx, size.cy);
    look.dc.SelectObject(&look.bitmap);
    // Copies the client-sized area at the top-left of pDC, where MakeLook has just drawn.
    look.dc.BitBlt(0, 0, size.cx, size.cy, pDC, 0, 0, SRCCOPY);
}

void CGdipButtonBase::DrawPlain(Gdiplus::Graphics& graphics, CGdiPlusBitmap* picture, int x, int y) {
    if (picture && picture->GetBitmap()) graphics.DrawImage(picture->GetBitmap(), x, y);
}

void CGdipButtonBase::DrawThrough(Gdiplus::Graphics& graphics, CGdiPlusBitmap* picture,
                                  const Gdiplus::ColorMatrix& matrix, CGdiPlusBitmap* sizing) {
    if (!picture || !picture->GetBitmap()) return;
    Gdiplus::Bitmap* sizer = sizing && sizing->GetBitmap() ? sizing->GetBitmap() : picture->GetBitmap();
    INT width = static_cast<INT>(sizer->GetWidth());
    INT height = static_cast<INT>(sizer->GetHeight());
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeDefault);
    // The destination rectangle and the source rectangle share the sizing picture's size, so the
    // picture is not scaled but cut to that size or padded out to it.
    graphics.DrawImage(picture->GetBitmap(), Gdiplus::Rect(0, 0, width, height), 0, 0, width, height,
                       Gdiplus::UnitPixel, &attributes);
}

void CGdipButtonBase::MakeLook(CDC* pDC, Look& look, Gdiplus::Graphics& graphics, CGdiPlusBitmap* picture, int kind) {
    // graphics must draw onto pDC, because KeepAs copies from pDC what graphics drew.
    PaintBackground(pDC);
    switch (kind) {
    case kNormal: DrawPlain(graphics, picture, 0, 0); break;
    // The pressed look is the picture moved one pixel right and down.
    case kPressed: DrawPlain(graphics, picture, 1, 1); break;
    case kHot: DrawThrough(graphics, picture, HotMatrix(), m_pStdImage); break;
    case kGrey: DrawThrough(graphics, picture, GreyMatrix(), m_pStdImage); break;
    default: break;
    }
    KeepAs(look, pDC);
}

HBRUSH CGdipButtonBase::CtlColor(CDC* pDC, UINT) {
    // Builds the looks only once per loaded image and requires a picture object from
    // LoadImageFile. The return value of nullptr leaves the default brush in use.
    if (m_bHaveBitmaps || !m_pStdImage || !pDC) return nullptr;
    CSize size = ClientSize();
    CRect client(0, 0, size.cx, size.cy);
    CMemDC memDC(pDC, client, FALSE);
    Gdiplus::Graphics graphics(memDC.GetSafeHdc());

    if (!m_dcBk.Made()) {
        CWnd* parent = GetParent();
        if (parent) {
            CClientDC parentDC(parent);
            // With no background captured yet, the button takes whatever is on the parent's
            // surface at that moment.
            CaptureBackground(&parentDC);
        } else {
            // A button without a parent has nothing under it: an empty (black) background.
            m_dcBk.dc.CreateCompatibleDC(pDC);
            m_dcBk.bitmap.CreateCompatibleBitmap(pDC, size.cx, size.cy);
            m_dcBk.dc.SelectObject(&m_dcBk.bitmap);
        }
    }

    if (!m_dcStd.Made()) {
        MakeLook(&memDC, m_dcStd, graphics, m_pStdImage, kNormal);
        // The pressed, hot and grey looks are built only together with the first standard look.
        if (!m_dcStdP.Made()) MakeLook(&memDC, m_dcStdP, graphics, m_pStdImage, kPressed);
        if (!m_dcStdH.Made()) MakeLook(&memDC, m_dcStdH, graphics, m_pStdImage, kHot);
        if (!m_dcGS.Made()) MakeLook(&memDC, m_dcGS, graphics, m_pStdImage, kGrey);
    }
    if (m_pAltImage && !m_dcAlt.Made()) {
        MakeLook(&memDC, m_dcAlt, graphics, m_pAltImage, kNormal);
        MakeLook(&memDC, m_dcAltP, graphics, m_pAltImage, kPressed);
        MakeLook(&memDC, m_dcAltH, graphics, m_pAltImage, kHot);
    }
    if (!m_pCurBtn) m_pCurBtn = &m_dcStd.dc;
    m_bHaveBitmaps = TRUE;
    return nullptr;
}

int CGdipButtonBase::RenderStates(CDC* pDC) {
    CSize size = ClientSize();
    CMemDC memDC(pDC, CRect(0, 0, size.cx, size.cy), FALSE);
    // Returns 0 while no standard look exists. Otherwise it redraws the standard looks in the
    // order normal, pressed, hot, grey, stops at the first one that is missing, and returns 1. The
    // alternate looks are never redrawn here.
    if (!m_dcStd.Made()) return 0;
    Gdiplus::Graphics graphics(memDC.GetSafeHdc());
    MakeLook(&memDC, m_dcStd, graphics, m_pStdImage, kNormal);
    if (!m_dcStdP.Made()) return 1;
    MakeLook(&memDC, m_dcStdP, graphics, m_pStdImage, kPressed);
    if (!m_dcStdH.Made()) return 1;
    MakeLook(&memDC, m_dcStdH, graphics, m_pStdImage, kHot);
    if (!m_dcGS.Made()) return 1;
    MakeLook(&memDC, m_dcGS, graphics, m_pStdImage, kGrey);
    return 1;
}

void CGdipButtonBase::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // The order of checks is disabled, then pressed, then selected (the hot look), then normal.
    if (m_bIsDisabled) {
        m_pCurBtn = &m_dcGS.dc;
    } else {
        BOOL pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
        // While the button is pressed, a toggle button switches m_nCurType between 0 and 1 at each
        // draw.
        if (pressed && m_bIsToggle) m_nCurType = (m_nCurType == 0) ? 1 : 0;
        if (pressed) m_pCurBtn = m_nCurType == 0 ? &m_dcStdP.dc : &m_dcAltP.dc;
        else if (m_bSelected) m_pCurBtn = m_nCurType == 0 ? &m_dcStdH.dc : &m_dcAltH.dc;
        else m_pCurBtn = m_nCurType == 0 ? &m_dcStd.dc : &m_dcAlt.dc;
    }
    CRect client;
    GetClientRect(&client);
    // A look that was never made (no picture yet, or no alternate picture) has no DC to copy.
    if (m_pCurBtn && m_pCurBtn->GetSafeHdc())
        pDC->BitBlt(0, 0, client.Width(), client.Height(), m_pCurBtn, 0, 0, SRCCOPY);
    // Two rectangles, the outer edge and one pixel inside it, give a red border two pixels wide.
    if (m_bSelected) {
        CRect inner = client;
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, RGB(255, 0, 0), RGB(255, 0, 0));
        pDC->Draw3dRect(&client, RGB(255, 0, 0), RGB(255, 0, 0));
    }
}

void CGdipButtonBase::OnMouseMove(UINT, CPoint) {
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme;
        tme.cbSize = sizeof(tme);
        tme.hwndTrack = m_hWnd;
        tme.dwFlags = TME_LEAVE | TME_HOVER;
        // A hover time of 1 ms makes WM_MOUSEHOVER arrive almost as soon as the pointer enters;
        // tracking is requested again only after OnMouseLeave clears the flag.
        tme.dwHoverTime = 1;
        m_bTracking = ::TrackMouseEvent(&tme);
    }
    // Default keeps the button's own mouse handling, such as its pressed state.
    Default();
}

void CGdipButtonBase::OnMouseHover(UINT, CPoint) {
    m_bHover = TRUE;
    Invalidate(TRUE);
    ShowTooltip();
}

void CGdipButtonBase::ShowTooltip() {
    if (m_pToolTip) {
        // The tooltip is rebuilt from the stored text at each hover; with empty text,
        // SetTooltipText returns early and no tooltip is left.
        if (m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
    SetTooltipText(m_tooltext, TRUE);
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->SendMessage(kTtmUpdate);
}

void CGdipButtonBase::OnMouseLeave() {
    // Clearing the flag makes the next mouse move ask for tracking again.
    m_bTracking = FALSE;
    m_bHover = FALSE;
    Invalidate(TRUE);
}
