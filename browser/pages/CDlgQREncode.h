// A page that shows one QR code full size: the code of the text its creator gives, or of the
// installation's information text when none is given.
#pragma once

#include "browser/pages/CContentPage.h"
#include "platform/Afx.h"
#include "ui/CGdipButtonEx.h"

namespace Gdiplus {
class Image;
}

class CDlgQREncode : public CContentPage {
    DECLARE_DYNAMIC(CDlgQREncode)

public:
    CDlgQREncode(CWnd* pParent = nullptr);
    ~CDlgQREncode() override;

    CGdipButtonEx m_btnBack;
    // The text to encode; set by the creator before Create.
    CString m_strText;
    // Null until loaded; null for good when there is nothing to show.
    Gdiplus::Image* m_pImage = nullptr;
    // The window that opened the page.
    CWnd* m_pOwner = nullptr;
    // The catalogue node shown (a QR thumbnail's node), for the way back; -1 for none.
    int m_nFolderID = -1;

    // The picture file of the code on show (empty when there is none); removed with the page.
    const CString& GetPictureFile() const { return m_strPictureFile; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    void OnPageResized(int cx, int cy) override;
    afx_msg void OnPaint();
    afx_msg void OnBack();
    DECLARE_MESSAGE_MAP()

private:
    void ReleasePicture();
    void FitPicture();

    CString m_strPictureFile;
    // The picture area's side as the template has it (0 until the first size).
    int m_nFullSide = 0;
};
