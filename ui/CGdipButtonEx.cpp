#include "ui/CGdipButtonEx.h"

IMPLEMENT_DYNAMIC(CGdipButtonEx, CGdipButtonBase)

BEGIN_MESSAGE_MAP(CGdipButtonEx, CGdipButtonBase)
END_MESSAGE_MAP()

void CGdipButtonEx::SetFixedLook(BOOL bNormal) { m_bIsDisabled = !bNormal; }
