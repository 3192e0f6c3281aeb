/*
 * Maps SetFixedLook onto the base's grey-look flag, inverted: FALSE shows grey.
 */
#include "ui/CGdipButtonEx.h"

IMPLEMENT_DYNAMIC(CGdipButtonEx, CGdipButtonBase)

void CGdipButtonEx::SetFixedLook(BOOL bNormal) { m_bIsDisabled = !bNormal; }
