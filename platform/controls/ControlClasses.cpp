// Run-time class information and message maps of the control wrappers.
#include "platform/controls/CButton.h"
#include "platform/controls/CComboBox.h"
#include "platform/controls/CEdit.h"
#include "platform/controls/CListBox.h"
#include "platform/controls/CProgressCtrl.h"
#include "platform/controls/CScrollBar.h"
#include "platform/controls/CStatic.h"
#include "platform/win/MessageMap.h"

// Each wrapper gets run-time class information that names CWnd as its base. Only CButton has a
// message map, and it reflects WM_DRAWITEM back to the button, so an owner-drawn button draws
// itself.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
