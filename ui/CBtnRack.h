// CBtnRack: the rack strip of the PLC page. It paints a rack picture as its background and holds
// one picture button per slot on top of it: the power-supply slot first, then the module slots
// side by side at a fixed pitch. One slot button can be marked as selected; the page chooses
// slots through its tree, so clicks on the strip and on its slots do nothing here.
#pragma once

#include "platform/Afx.h"
#include "platform/controls/CButton.h"
#include "ui/CGdipButton.h"

class CBtnRack : public CButton {
    DECLARE_DYNAMIC(CBtnRack)

public:
    // Geometry of the slots in the strip's client coordinates (pixels).
    enum {
        kPowerLeft = 31,
        kFirstSlotLeft = 107,
        kSlotWidth = 38,
        kPowerSlotId = 1,
        kFirstSlotId = 3000,
    };

    CBtnRack() = default;
    ~CBtnRack() override;

    // Replaces the background by the bitmap file; FALSE, with no background left, when it does
    // not load.
    BOOL LoadBackground(CString path);
    BOOL HasBackground() const { return m_hBackground != nullptr; }
    // The slot buttons; null when the button could not be created.
    CGdipButton* AddPowerSlot();
    CGdipButton* AddSlot();
    // Marks button as the one selected slot (the caller repaints).
    BOOL Select(CGdipButton* button);
    CGdipButton* GetSelected() const { return m_pSelected; }
    // Forgets button without destroying it; FALSE when the strip does not hold it.
    BOOL Remove(CGdipButton* button);
    // Destroys every slot button; positions start again at the first slot, ids run on.
    void Clear();
    BOOL DestroyWindow() override;

    // TRUE while button is one of the strip's slots (Clear destroys them all).
    BOOL Holds(const CGdipButton* button) const;
    int GetSlotCount() const { return static_cast<int>(m_arrButtons.GetSize()); }
    CGdipButton* GetSlot(int index) const { return m_arrButtons[index]; }

protected:
    // The strip is its background only: the erase paints it, the owner-draw call has nothing to add.
    void DrawItem(LPDRAWITEMSTRUCT) override {}
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClicked() {}
    DECLARE_MESSAGE_MAP()

private:
    CGdipButton* MakeSlot(int left, int right, UINT id, const CString& picture);
    void DeleteBackground();
    // The rack picture over the dialog's face, in the strip's client coordinates.
    void PaintBackground(CDC* pDC, const CRect& client);

    CArray<CGdipButton*> m_arrButtons;
    HBITMAP m_hBackground = nullptr;
    int m_nLastId = kFirstSlotId;
    int m_nSlotWidth = kSlotWidth;
    int m_nNextX = kFirstSlotLeft;
    CGdipButton* m_pSelected = nullptr;
};
