// The picture button shared by CGdipButton (the racks' button) and CGdipButtonEx (the dialogs'
// button): one picture file rendered once into normal, pressed, hot and grey looks, each laid over
// the piece of the parent's background under the button; a paint only copies the look that fits.
//
// The two buttons differ only in how a click reaches the parent and in SetFixedLook.
#pragma once

#include "platform/Afx.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CToolTipCtrl.h"
#include "ui/CGdiPlusBitmap.h"

class CGdipButtonBase : public CButton {
    DECLARE_DYNAMIC(CGdipButtonBase)

public:
    CGdipButtonBase() = default;
    ~CGdipButtonBase() override;

    // TRUE at once for the path already loaded (case-sensitive); otherwise the load's result, the
    // looks made again at once when the button has been painted before.
    BOOL LoadImageFile(CString path);
    BOOL SetSelected(BOOL bSelected);
    BOOL IsSelected() const { return m_bSelected; }
    BOOL SetData(DWORD_PTR data);
    DWORD_PTR GetData() const { return m_dwData; }
    // pDC: the parent's freshly painted surface in its client coordinates.
    void CaptureBackground(CDC* pDC);
    void SetToggle(BOOL bToggle);
    void SetButtonType(int type);
    void SetTooltipText(CString text, BOOL bActivate = TRUE);
    void SetTooltipText(UINT nID, BOOL bActivate = TRUE);

    // The look the last paint showed (null before the first one), for those that inspect it.
    CDC* GetCurrentLook() const { return m_pCurBtn; }
    BOOL IsHovering() const { return m_bHover; }
    BOOL IsGrey() const { return m_bIsDisabled; }

    // The colour matrices of the hot and grey looks.
    static const Gdiplus::ColorMatrix& HotMatrix();
    static const Gdiplus::ColorMatrix& GreyMatrix();

protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

protected:
    // Makes normal, pressed, hot and grey again from the present picture; 0 when the button has
    // never been painted.
    int RenderStates(CDC* pDC);

    DWORD_PTR m_dwData = 0;
    BOOL m_bHaveAltImage = FALSE;
    BOOL m_bHaveBitmaps = FALSE;
    BOOL m_bIsDisabled = FALSE;  // the grey look on every paint
    BOOL m_bIsToggle = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bSelected = FALSE;
    int m_nCurType = 0;  // 0 standard picture, 1 alternate picture, 2 disabled
    CGdiPlusBitmap* m_pAltImage = nullptr;
    CGdiPlusBitmap* m_pStdImage = nullptr;
    CString m_tooltext;
    CToolTipCtrl* m_pToolTip = nullptr;
    CString m_strImagePath;

private:
    // A memory DC with its own bitmap of the button's client size; declared bitmap first so the DC
    // lets go of it before the bitmap goes.
    struct Look {
        CBitmap bitmap;
        CDC dc;
        bool Made() const { return dc.GetSafeHdc() != nullptr; }
        void Reset();
    };

    CSize ClientSize() const;
    void PaintBackground(CDC* pDC);
    // Keeps what pDC shows (client size, from 0,0) as the look.
    void KeepAs(Look& look, CDC* pDC);
    void DrawPlain(Gdiplus::Graphics& graphics, CGdiPlusBitmap* picture, int x, int y);
    void DrawThrough(Gdiplus::Graphics& graphics, CGdiPlusBitmap* picture, const Gdiplus::ColorMatrix& matrix,
                     CGdiPlusBitmap* sizing);
    void MakeLook(CDC* pDC, Look& look, Gdiplus::Graphics& graphics, CGdiPlusBitmap* picture, int kind);
    void ShowTooltip();

    Look m_dcBk;
    Look m_dcStd;
    Look m_dcStdP;
    Look m_dcStdH;
    Look m_dcAlt;
    Look m_dcAltP;
    Look m_dcAltH;
    Look m_dcGS;
    CDC* m_pCurBtn = nullptr;
};
