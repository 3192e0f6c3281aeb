// The one header the program's window code includes: strings and collections, windows, messages,
// dialogs, drawing and the application object, under their MFC names.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/CTime.h"
#include "platform/controls/CListCtrl.h"
#include "platform/controls/CTabCtrl.h"
#include "platform/controls/CTreeCtrl.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageLoad.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialog.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowClass.h"
