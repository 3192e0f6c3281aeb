/*
 * Draws the rack strip by painting a bitmap from file over the dialog face colour. Slot buttons
 * are placed as children at fixed x positions across the full client height. MakeSlot creates each
 * button, gives it a copy of the strip's background taken from an off-screen paint, and loads its
 * picture from the application directory. Every background erase repaints the strip through a
 * memory DC and gives all slots a fresh background copy. The strip owns its buttons and deletes
 * them in Clear, except for a button taken out with Remove.
 */
#include "ui/CBtnRack.h"

#include "common/Globals.h"
#include "platform/sys/PathResolve.h"
#include "ui/CMemDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBtnRack, CButton)

BEGIN_MESSAGE_MAP(CBtnRack, CButton)
    ON_WM_ERASEBKGND()
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CBtnRack::~CBtnRack() {
    Clear();
    DeleteBackground();
}

void CBtnRack::DeleteBackground() {
    if (m_hBackground) ::DeleteObject(m_hBackground);
    m_hBackground = nullptr;
}

// The old bitmap is deleted first, so a file that fails to load leaves no background.
BOOL CBtnRack::LoadBackground(CString path) {
    DeleteBackground();
    m_hBackground = static_cast<HBITMAP>(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0,
                                                     LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
    return m_hBackground != nullptr;
}

CGdipButton* CBtnRack::MakeSlot(int left, int right, UINT id, const CString& picture) {
    CRect rc;
    GetClientRect(&rc);
    rc.left = left;
    rc.right = right;
    auto* button = new CGdipButton;
    // The button spans the strip's full client height between left and right.
    if (!button->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rc, this, id)) {
        delete button;
        return nullptr;
    }
    // The button takes the rack under it before it is first painted, so that its looks never
    // carry what the screen showed there before (an earlier rack picture).
    {
        CClientDC screen(this);
        CDC memory;
        CBitmap surface;
        CRect client;
        GetClientRect(&client);
        // When either object cannot be made, the button starts with no captured background.
        if (memory.CreateCompatibleDC(&screen) && surface.CreateCompatibleBitmap(&screen, client.Width(), client.Height())) {
            CBitmap* old = memory.SelectObject(&surface);
            PaintBackground(&memory, client);
            button->CaptureBackground(&memory);
            memory.SelectObject(old);
        }
    }
    const CString path = g_strAppDir + picture;
    if (!button->LoadImageFile(path)) AfxMessageBox(qv::PathOnDisk(path), MB_OK);
    m_arrButtons.Add(button);
    return button;
}

CGdipButton* CBtnRack::AddPowerSlot() {
    // The power slot takes x 31 to 107 with id 1, which ends where the first module slot begins.
    return MakeSlot(kPowerLeft, kFirstSlotLeft, kPowerSlotId, u"Image/SoltPower.bmp");
}

CGdipButton* CBtnRack::AddSlot() {
    // The first module slot gets id 3001, because of the pre-increment on 3000, and x 107 to 145;
    // the next slot starts at 145.
    CGdipButton* button = MakeSlot(m_nNextX, m_nNextX + m_nSlotWidth, static_cast<UINT>(++m_nLastId), u"Image/SoltEmpty.bmp");
    // The place is taken also when the button could not be made, so later slots keep theirs.
    m_nNextX += m_nSlotWidth;
    return button;
}

BOOL CBtnRack::Select(CGdipButton* button) {
    // A null button clears the selection.
    if (m_pSelected && m_pSelected != button) m_pSelected->SetSelected(FALSE);
    if (button) button->SetSelected(TRUE);
    m_pSelected = button;
    return TRUE;
}

BOOL CBtnRack::Remove(CGdipButton* button) {
    for (int i = 0; i < m_arrButtons.GetSize(); ++i)
        if (m_arrButtons[i] == button) {
            m_arrButtons.RemoveAt(i);
            if (m_pSelected == button) m_pSelected = nullptr;
            return TRUE;
        }
    return FALSE;
}

BOOL CBtnRack::Holds(const CGdipButton* button) const {
    for (int i = 0; i < m_arrButtons.GetSize(); ++i)
        if (m_arrButtons[i] == button) return TRUE;
    return FALSE;
}

void CBtnRack::Clear() {
    m_nNextX = kFirstSlotLeft;
    // Removing each button from the array before deleting it keeps the array free of deleted
    // pointers at every step.
    while (m_arrButtons.GetSize() > 0) {
        CGdipButton* button = m_arrButtons[0];
        m_arrButtons.RemoveAt(0);
        if (button->GetSafeHwnd()) button->DestroyWindow();
        delete button;
    }
    // The selected button went with the others: no pointer to it may stay behind.
    m_pSelected = nullptr;
}

BOOL CBtnRack::DestroyWindow() {
    Clear();
    DeleteBackground();
    return CButton::DestroyWindow();
}

void CBtnRack::PaintBackground(CDC* pDC, const CRect& client) {
    // Where the picture does not reach (or there is none) the strip shows the dialog's face.
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    if (!m_hBackground) return;
    CDC pictureDC;
    pictureDC.CreateCompatibleDC(pDC);
    HGDIOBJ old = ::SelectObject(pictureDC.GetSafeHdc(), m_hBackground);
    BITMAP bm{};
    ::GetObject(m_hBackground, sizeof bm, &bm);
    // The picture is copied from its top-left corner and cut to the client size; a smaller picture
    // leaves the face colour showing at the right and bottom.
    pDC->BitBlt(0, 0, std::min<int>(bm.bmWidth, client.Width()), std::min<int>(bm.bmHeight, client.Height()), &pictureDC, 0, 0, SRCCOPY);
    ::SelectObject(pictureDC.GetSafeHdc(), old);
}

BOOL CBtnRack::OnEraseBkgnd(CDC* pDC) {
    // Default lets the button do its own erase, and the memory-DC paint then covers it.
    Default();
    CRect client;
    GetClientRect(&client);
    CMemDC memDC(pDC, client, FALSE);
    PaintBackground(&memDC, client);
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) m_arrButtons[i]->CaptureBackground(&memDC);
    return TRUE;
}
