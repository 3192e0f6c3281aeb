// The one header the program's window code includes: strings and collections, windows, messages,
// dialogs, drawing and the application object, under their MFC names.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/CTime.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CComboBox.h"
#include "platform/controls/CEdit.h"
#include "platform/controls/CListBox.h"
#include "platform/controls/CProgressCtrl.h"
#include "platform/controls/CStatic.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialog.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowClass.h"
