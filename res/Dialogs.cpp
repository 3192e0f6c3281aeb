// Dialog templates, as the resource script of the program holds them: sizes in dialog units of
// the dialog's font, controls in tab order.
#include "res/Dialogs.h"

#include "res/resource.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlDefs.h"

using qv::DialogItemTemplate;
using qv::DialogTemplate;

namespace {

// The catalogue main window: navigation area, splitter marker, content area, ticker, size grip.
const DialogItemTemplate kMainItems[] = {
    {u"Static", IDC_MAIN_NAVAREA, u"", 0, 0, 120, 270, SS_BLACKFRAME | WS_VISIBLE},
    {u"Static", IDC_MAIN_SPLITMARK, u"", 125, 0, 3, 270, SS_BLACKFRAME},
    {u"Static", IDC_MAIN_CONTENT, u"", 134, 0, 240, 270, SS_BLACKFRAME | WS_VISIBLE},
    {u"Static", IDC_MAIN_TICKER, u"Static", 0, 272, 361, 11, SS_LEFT | SS_NOTIFY | WS_VISIBLE},
    {u"Static", IDC_MAIN_GRIP, u"#244", 362, 271, 12, 12, SS_BITMAP | WS_VISIBLE},
};

// After the id and caption come style, extended style, font face, point size, then x, y, width and
// height in dialog units, as in every template here. The 374 x 283 area is exactly what the items
// need: the content area ends at 134 + 240 = 374, the grip at 362 + 12 = 374 and 271 + 12 = 283,
// and the ticker row at 272 + 11 = 283.
const DialogTemplate kMain = {
    IDD_MAIN, u"QuarvelinPelloric",
    DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0,
    u"宋体", 9, 0, 0, 374, 283, kMainItems};

// The single-product main window: the content area over the whole window.
const DialogItemTemplate kMainOneItems[] = {
    {u"Static", IDC_MAIN_CONTENT, u"", 0, 0, 374, 283, SS_BLACKFRAME | WS_VISIBLE},
};

// Same caption, style and 374 x 283 size as kMain, so either layout opens the same window. Its one
// item is a content area covering the whole window, with no navigation area, splitter, ticker or
// grip.
const DialogTemplate kMainOne = {
    IDD_MAIN_ONE, u"QuarvelinPelloric",
    DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0,
    u"宋体", 9, 0, 0, 374, 283, kMainOneItems};


// The popup viewers: the web browser control, or the picture drawn over the framed static.
const DialogItemTemplate kPdfItems[] = {
    {u"{8856F961-340A-11D0-A96B-00C04FD705A2}", IDC_PDF_BROWSER, u"", 0, 0, 187, 101, WS_VISIBLE | WS_TABSTOP},
};

// A visible popup with a sizing frame but no minimize or maximize box. The browser item is 187
// wide in the 188-unit dialog, and the caption is the same as kPic's.
const DialogTemplate kPdf = {
    IDD_DLG_PDF, u"图片", DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0,
    u"宋体", 9, 0, 0, 188, 101, kPdfItems};

// SS_NOTIFY makes the static report clicks to its dialog, which a plain static does not.
const DialogItemTemplate kPicItems[] = {
    {u"Static", IDC_PIC_PICTURE, u"", 0, 0, 188, 100, SS_BLACKFRAME | SS_NOTIFY | WS_VISIBLE},
};

// Unlike kPdf it has no WS_VISIBLE, so this window stays hidden after creation until something
// shows it.
const DialogTemplate kPic = {
    IDD_DLG_PIC, u"图片", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0,
    u"宋体", 9, 0, 0, 188, 100, kPicItems};

// Tab order follows this list. The attachment buttons (curve, PDF, the two standards and the size
// link) start disabled and share one row at y = 72. Each is 38 wide with a 3-unit gap, at x = 7,
// 48, 89, 130 and 171. The group box starts at y = 101, below the size fields, which end at 86 +
// 12 = 98.
const DialogItemTemplate kParamItems[] = {
    {u"Edit", IDC_PARAM_NAME, u"", 7, 7, 200, 14, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Static", IDC_PARAM_DESCRIPTION, u"静态", 7, 24, 200, 18, SS_LEFT | WS_VISIBLE},
    {u"Static", IDC_PARAM_PICTURE, u"", 240, 4, 65, 38, SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY | WS_VISIBLE},
    {u"Edit", IDC_PARAM_DIM_TEXT, u"", 7, 45, 200, 24,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_PARAM_RESELECT, u"重选", 212, 45, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_SHOW_DESCRIPTION, u"标描述", 256, 46, 45, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_DIM_SETTING, u"标注设定", 212, 59, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_COPY_TO_CURRENT, u"标到当前", 256, 59, 45, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_DIM_FONT, u"标注字体", 256, 73, 45, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_BACK, u"返回", 212, 73, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_CURVE, u"脱扣曲线", 7, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_PDF, u"PDF", 48, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_STANDARD1, u"Button1", 89, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_STANDARD2, u"Button1", 130, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_SIZE_BUTTON, u"尺寸连接", 171, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Edit", IDC_PARAM_SIZE_NAMES, u"", 7, 86, 100, 12, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Edit", IDC_PARAM_SIZE_VALUES, u"", 110, 86, 100, 12, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_PARAM_GROUP, u"产品参数", 1, 101, 310, 162, BS_GROUPBOX | WS_VISIBLE},
};

// A captionless child page with its own vertical scroll bar. Its 312 x 266 size is shared with
// kParamTab, kMatchTable and kEtim, so these configurator pages fill the same area.
const DialogTemplate kParam = {
    IDD_PARAM, u"", DS_SETFONT | WS_CHILD | WS_VSCROLL, 0, u"宋体", 9, 0, 0, 312, 266, kParamItems};

// The tabbed configurator page: the list page's controls with the tab control holding the value
// lists in place of the group box.
const DialogItemTemplate kParamTabItems[] = {
    {u"Edit", IDC_PARAM_NAME, u"", 7, 7, 200, 14, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Static", IDC_PARAM_DESCRIPTION, u"静态", 7, 24, 200, 18, SS_LEFT | WS_VISIBLE},
    {u"Static", IDC_PARAM_PICTURE, u"", 240, 4, 65, 38, SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY | WS_VISIBLE},
    {u"Edit", IDC_PARAM_DIM_TEXT, u"", 7, 45, 200, 24,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_PARAM_RESELECT, u"重选", 212, 45, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_SHOW_DESCRIPTION, u"标描述", 256, 46, 45, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_DIM_SETTING, u"标注设定", 212, 59, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_COPY_TO_CURRENT, u"标到当前", 256, 59, 45, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_DIM_FONT, u"标注字体", 256, 73, 45, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_BACK, u"返回", 212, 73, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_CURVE, u"脱扣曲线", 7, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_PDF, u"PDF", 48, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_STANDARD1, u"Button1", 89, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_STANDARD2, u"Button1", 130, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_SIZE_BUTTON, u"尺寸连接", 171, 72, 38, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Edit", IDC_PARAM_SIZE_NAMES, u"", 7, 86, 100, 12, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Edit", IDC_PARAM_SIZE_VALUES, u"", 110, 86, 100, 12, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    // Below the size fields, which would otherwise lie over the tabs' labels.
    {u"SysTabControl32", IDC_PARAM_TABS, u"", 0, 100, 310, 165, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN},
};

// Same style and size as kParam, and the control ids above are kParam's, so code addressing either
// page finds the shared controls under the same ids. The tab control spans y = 100 to 265 of the
// 266 units.
const DialogTemplate kParamTab = {
    IDD_PARAM_TAB, u"", DS_SETFONT | WS_CHILD | WS_VSCROLL, 0, u"宋体", 9, 0, 0, 312, 266, kParamTabItems};

// The match-table page: the picture rack's frame at the left, the list page's controls beside it
// (without "标到当前" and "标注字体"), the value lists in the group box below.
const DialogItemTemplate kMatchTableItems[] = {
    {u"Button", IDC_MATCH_RACK_FRAME, u"", 3, 0, 68, 189, BS_GROUPBOX | WS_VISIBLE},
    {u"Static", IDC_PARAM_PICTURE, u"", 3, 195, 65, 38, SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY | WS_VISIBLE},
    {u"Edit", IDC_PARAM_NAME, u"", 75, 7, 150, 14, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Static", IDC_PARAM_DESCRIPTION, u"静态", 75, 24, 150, 18, SS_LEFT | WS_VISIBLE},
    {u"Edit", IDC_PARAM_DIM_TEXT, u"", 75, 45, 150, 24,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_PARAM_RESELECT, u"重选", 230, 45, 36, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_SHOW_DESCRIPTION, u"标描述", 269, 46, 40, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_DIM_SETTING, u"标注设定", 230, 59, 36, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_BACK, u"返回", 269, 59, 36, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_CURVE, u"脱扣曲线", 75, 72, 36, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_PDF, u"PDF", 113, 72, 36, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_STANDARD1, u"Button1", 151, 72, 36, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_STANDARD2, u"Button1", 189, 72, 36, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PARAM_SIZE_BUTTON, u"尺寸连接", 227, 72, 36, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Edit", IDC_PARAM_SIZE_NAMES, u"", 75, 85, 100, 10, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Edit", IDC_PARAM_SIZE_VALUES, u"", 178, 85, 100, 10, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_PARAM_GROUP, u"产品参数", 72, 96, 228, 170, BS_GROUPBOX | WS_VISIBLE},
};

// Same frame and size as the other configurator pages. The rack frame covers x = 3 to 71 and the
// group box begins at 72, so the controls start at x = 75 and are narrower to fit beside it. The
// attachment buttons are 36 wide, in steps of 38. The picture sits under the rack frame at y =
// 195.
const DialogTemplate kMatchTable = {
    IDD_MATCH_TABLE, u"", DS_SETFONT | WS_CHILD | WS_VSCROLL, 0, u"宋体", 9, 0, 0, 312, 266, kMatchTableItems};

// WS_GROUP on the left-aligned radio opens a group that the list box's WS_GROUP closes. As a
// result the three auto radios clear each other, and arrow keys move only among them. The rule
// edit has ES_WANTRETURN, so Enter inside it adds a line instead of pressing the default OK
// button.
const DialogItemTemplate kDimSettingItems[] = {
    {u"Static", IDC_DIM_LABEL, u"标注", 7, 7, 60, 9, SS_LEFT | WS_VISIBLE},
    {u"Edit", IDC_DIM_RULE, u"", 7, 19, 196, 190,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_DIM_ALIGN_LEFT, u"左对齐", 7, 216, 50, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDC_DIM_ALIGN_CENTER, u"中对齐", 62, 216, 50, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {u"Button", IDC_DIM_ALIGN_RIGHT, u"右对齐", 117, 216, 50, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {u"ListBox", IDC_DIM_NAMES, u"", 210, 19, 72, 190, LBS_NOTIFY | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP | WS_GROUP,
     WS_EX_CLIENTEDGE},
    {u"Button", IDC_DIM_ADD, u"添加", 210, 214, 72, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDOK, u"确定", 172, 238, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDCANCEL, u"取消", 232, 238, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};

// A modal popup centred on screen, with a caption and sizing frame. Its OK and Cancel items use
// IDOK and IDCANCEL, so the standard dialog commands reach them.
const DialogTemplate kDimSetting = {
    IDD_DIM_SETTING, u"标注设定", DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0,
    u"宋体", 9, 0, 0, 289, 259, kDimSettingItems};

// The thumbnail page: a grid of the children of one catalogue node, with the back button.
const DialogItemTemplate kDeviceViewItems[] = {
    {u"SysListView32", IDC_DEVICE_LIST, u"", 0, 20, 248, 250,
     LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PAGE_BACK, u"返回上一级", 1, 2, 15, 15, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};

// The list starts at y = 20, below the back button's bottom edge (2 + 15 = 17), and ends at 270,
// the page's height. LVS_ICON with single selection shows the children as a grid of large icons.
const DialogTemplate kDeviceView = {
    IDD_DEVICE_VIEW, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 248, 270, kDeviceViewItems};

// The QR-code page: one code full size under the back button.
const DialogItemTemplate kQrEncodeItems[] = {
    {u"Static", IDC_QR_PICTURE, u"", 0, 16, 256, 256, SS_BLACKFRAME | SS_NOTIFY | WS_VISIBLE},
    {u"Button", IDC_PAGE_BACK, u"返回上一级", 0, 0, 13, 13, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};

// The picture is a 256 x 256 square starting at y = 16, just below the 13-high back button, and 16
// + 256 = 272 gives the page height. Unlike the other child pages, this one carries WS_THICKFRAME.
const DialogTemplate kQrEncode = {
    IDD_QRENCODE, u"", DS_SETFONT | WS_CHILD | WS_THICKFRAME, 0, u"宋体", 9, 0, 0, 256, 272, kQrEncodeItems};

// The content pages of documents, pictures, the search and the drawing library.
const DialogItemTemplate kSubPicItems[] = {
    {u"Button", IDC_PAGE_BACK, u"返回上一级", 1, 2, 15, 15, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Static", IDC_SUB_TITLE, u"描述", 20, 5, 180, 10, SS_LEFT | WS_VISIBLE},
    {u"Button", IDC_SUB_DETAILS, u"详细资料", 205, 2, 55, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {u"Button", IDC_SUB_DETAILS2, u"详细资料", 263, 2, 55, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {u"Static", IDC_SUB_PICTURE, u"", 0, 20, 320, 250, SS_BLACKFRAME | SS_NOTIFY | WS_VISIBLE},
};

// The two details buttons have no WS_VISIBLE, so they start hidden. The picture fills the rest of
// the 320 x 270 page from y = 20.
const DialogTemplate kSubPic = {
    IDD_SUB_PIC, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 320, 270, kSubPicItems};

// Two back buttons with the same caption sit side by side under separate ids, so their handlers
// can tell them apart. A second row at y = 19 holds the page buttons and the page text. The
// browser fills the page from y = 34 to 34 + 236 = 270.
const DialogItemTemplate kSubPdfItems[] = {
    {u"Button", IDC_PAGE_BACK, u"返回上一级", 1, 2, 15, 15, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_SUB_BROWSER_BACK, u"返回上一级", 17, 2, 15, 15, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Static", IDC_SUB_TITLE, u"描述", 36, 5, 165, 10, SS_LEFT | WS_VISIBLE},
    {u"Button", IDC_SUB_DETAILS, u"详细资料", 205, 2, 55, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_SUB_DETAILS2, u"详细资料", 263, 2, 55, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PDF_PREV_PAGE, u"上一页", 1, 19, 36, 13, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PDF_NEXT_PAGE, u"下一页", 39, 19, 36, 13, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Static", IDC_PDF_PAGE_TEXT, u"", 79, 21, 70, 10, SS_CENTER | WS_VISIBLE},
    {u"Button", IDC_PDF_FIT_WIDTH, u"适合宽度", 153, 19, 44, 13, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PDF_FIT_PAGE, u"整页", 199, 19, 36, 13, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"{8856F961-340A-11D0-A96B-00C04FD705A2}", IDC_SUB_BROWSER, u"", 0, 34, 320, 236, WS_VISIBLE | WS_TABSTOP},
};

// 320 x 270, like kSubPic and kFindDevice, so those content pages occupy one area.
const DialogTemplate kSubPdf = {
    IDD_SUB_PDF, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 320, 270, kSubPdfItems};

// The list and the browser take the same rectangle, 320 x 251 at y = 19. Only the browser has
// WS_VISIBLE, so it shows first, and the list appears only once it is shown over the browser.
const DialogItemTemplate kFindDeviceItems[] = {
    {u"Button", IDC_PAGE_BACK, u"返回上一级", 1, 2, 15, 15, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Edit", IDC_FIND_TEXT, u"", 19, 2, 246, 14, ES_AUTOHSCROLL | ES_WANTRETURN | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_FIND_SEARCH, u"搜索", 268, 2, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"SysListView32", IDC_FIND_LIST, u"", 0, 19, 320, 251, LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP},
    {u"{8856F961-340A-11D0-A96B-00C04FD705A2}", IDC_FIND_BROWSER, u"", 0, 19, 320, 251, WS_VISIBLE | WS_TABSTOP},
};

// Same child style and 320 x 270 size as kSubPic and kSubPdf.
const DialogTemplate kFindDevice = {
    IDD_FIND_DEVICE, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 320, 270, kFindDeviceItems};

// The folder edit is read-only, so no folder can be typed into it. The "..." button sits right
// after it: the edit ends at 15 + 219 = 234 and the button starts at 236.
const DialogItemTemplate kCustomLibItems[] = {
    {u"SysListView32", IDC_LIB_LIST, u"", 0, 17, 248, 252, LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PAGE_BACK, u"返回上一级", 0, 0, 15, 15, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Edit", IDC_LIB_FOLDER, u"", 15, 0, 219, 14, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_LIB_CHOOSE, u"...", 236, 0, 14, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};

// Point size 10 where every other template uses 9, so its dialog units are larger. Its 250 x 270
// page therefore comes out bigger on screen than the 248 x 270 pages.
const DialogTemplate kCustomLib = {
    IDD_CUSTOM_LIB, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 10, 0, 0, 250, 270, kCustomLibItems};

// FindDialogResource searches this table only after kDialogs, so an id here is found only if no
// template in kDialogs has the same id.
const DialogTemplate* const kContentPageDialogs[] = {&kSubPic, &kSubPdf, &kFindDevice, &kCustomLib};
// The dynamic configurator page: the product's name, description, picture, annotation and buttons
// along the top; the controls of table Control fill the page below them.
const DialogItemTemplate kDynamicParamItems[] = {
    {u"Edit", IDC_DYN_NAME, u"", 7, 5, 230, 12, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Static", IDC_DYN_DESCRIPTION, u"静态", 7, 19, 230, 18, SS_LEFT | WS_VISIBLE},
    {u"Static", IDC_DYN_PICTURE, u"", 296, 4, 54, 54, SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY | WS_VISIBLE},
    {u"Edit", IDC_DYN_DIM_TEXT, u"", 7, 39, 150, 26,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_DYN_RESELECT, u"重选", 162, 39, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_DYN_SHOW_DESCRIPTION, u"标描述", 206, 40, 40, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_DYN_DIM_SETTING, u"标注设定", 162, 53, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_DYN_COPY_TO_CURRENT, u"标到当前", 206, 53, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_DYN_ORDER_FORM, u"订货单", 250, 39, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_DYN_BACK, u"返回", 250, 53, 40, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_DYN_CURVE, u"脱扣曲线", 7, 68, 44, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_DYN_PDF, u"PDF", 54, 68, 44, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_DYN_STANDARD1, u"Button1", 101, 68, 44, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_DYN_STANDARD2, u"Button1", 148, 68, 44, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
};

// 356 x 280, with no WS_VSCROLL unlike the other configurator pages. The header controls end at y
// = 80 (68 + 12), and the template puts no items below that.
const DialogTemplate kDynamicParam = {
    IDD_DYNAMIC_PARAM, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 356, 280, kDynamicParamItems};

// The PLC rack page: the rack strip over the rack tree and the area of the value lists.
const DialogItemTemplate kPlcItems[] = {
    {u"Button", IDC_PLC_RACK, u"", 0, 8, 285, 90, BS_OWNERDRAW | WS_VISIBLE},
    {u"SysTreeView32", IDC_PLC_TREE, u"", 0, 113, 78, 200,
     TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_NOSCROLL | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Button", IDC_PLC_GROUP, u"参数", 81, 110, 257, 203, BS_GROUPBOX | WS_VISIBLE},
    {u"Button", IDC_PLC_BACK, u"返回", 290, 8, 48, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PLC_CURVE, u"脱扣曲线", 290, 24, 48, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PLC_PDF, u"PDF", 290, 38, 48, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PLC_STANDARD1, u"Button1", 290, 52, 48, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PLC_STANDARD2, u"Button1", 290, 66, 48, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {u"Button", IDC_PLC_SIZE_BUTTON, u"尺寸连接", 290, 80, 48, 12, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
};

// The tree and the group box both end at y = 313 (113 + 200 and 110 + 203), the page height. The
// owner-drawn rack spans x = 0 to 285, and the column of buttons starts at 290. TVS_NOSCROLL turns
// off the tree's own scrolling, while the page itself has WS_VSCROLL.
const DialogTemplate kPlc = {IDD_PLC, u"", DS_SETFONT | WS_CHILD | WS_VSCROLL, 0, u"宋体", 9, 0, 0, 344, 313, kPlcItems};


// The ETIM browser page: the chosen part number and its group over the part-number list, the
// picture at the right, the tab control with the feature lists below. Nothing on this page loads
// attachments, so it has none of the configurator's attachment buttons.
const DialogItemTemplate kEtimItems[] = {
    {u"Static", IDC_PARAM_PICTURE, u"", 240, 4, 65, 60, SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY | WS_VISIBLE},
    {u"Edit", IDC_PARAM_NAME, u"", 7, 7, 150, 14, ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Static", IDC_PARAM_DESCRIPTION, u"", 7, 24, 150, 10, SS_LEFT | WS_VISIBLE},
    {u"Button", IDC_PARAM_RESELECT, u"重选", 162, 7, 40, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_PARAM_BACK, u"返回", 162, 24, 40, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"ListBox", IDC_ETIM_PARTS, u"", 7, 38, 195, 62,
     LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"SysTabControl32", IDC_ETIM_TABS, u"", 0, 104, 312, 160, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN},
};

// Same 312 x 266 configurator frame. LBS_SORT keeps the part numbers sorted whatever order they
// are added in. LBS_NOINTEGRALHEIGHT keeps the list at its full 62 units instead of shrinking it
// to a whole number of items.
const DialogTemplate kEtim = {
    IDD_ETIM, u"", DS_SETFONT | WS_CHILD | WS_VSCROLL, 0, u"宋体", 9, 0, 0, 312, 266, kEtimItems};

// The table page: title, details and export buttons along the top, the picture in the upper half
// and the area the worksheet's grid covers in the lower half.
const DialogItemTemplate kTableItems[] = {
    {u"Button", IDC_PAGE_BACK, u"返回上一级", 0, 0, 15, 15, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Static", IDC_TABLE_TITLE, u"描述", 20, 4, 110, 10, SS_LEFT | SS_NOPREFIX | WS_VISIBLE},
    {u"Button", IDC_TABLE_DETAILS, u"详细资料", 134, 1, 36, 13, BS_PUSHBUTTON | WS_TABSTOP},
    {u"Button", IDC_TABLE_DETAILS2, u"详细资料", 172, 1, 36, 13, BS_PUSHBUTTON | WS_TABSTOP},
    {u"Button", IDC_TABLE_EXPORT, u"表格输出", 210, 1, 38, 13, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Static", IDC_TABLE_PICTURE, u"", 0, 17, 248, 110, SS_NOTIFY | SS_BLACKFRAME | WS_VISIBLE},
    {u"Static", IDC_TABLE_AREA, u"", 0, 130, 248, 140, SS_LEFT | WS_VISIBLE},
};

// The picture covers y = 17 to 127 and the grid area y = 130 to 270. Both details buttons start
// hidden, while the export button is visible. SS_NOPREFIX shows an '&' in the title literally
// instead of as an underline mark.
const DialogTemplate kTable = {
    IDD_TABLE, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 248, 270, kTableItems};

// The web drawing tree: one tree filling the page.
const DialogItemTemplate kWebTreeItems[] = {
    {u"SysTreeView32", IDC_WEB_TREE, u"", 0, 0, 248, 270,
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
};

// TVS_LINESATROOT draws lines and expand buttons for the top-level items too, and the tree fills
// the whole 248 x 270 page.
const DialogTemplate kWebTree = {
    IDD_WEB_TREE, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 248, 270, kWebTreeItems};

// The drawing upload page: the upload web page filling the page.
const DialogItemTemplate kUpDwgItems[] = {
    {u"{8856F961-340A-11D0-A96B-00C04FD705A2}", IDC_UP_DWG_BROWSER, u"", 0, 0, 248, 270, WS_VISIBLE | WS_TABSTOP},
};

// The browser control alone fills the whole 248 x 270 page.
const DialogTemplate kUpDwg = {
    IDD_UP_DWG, u"", DS_SETFONT | WS_CHILD, 0, u"宋体", 9, 0, 0, 248, 270, kUpDwgItems};

// Holds sixteen templates; together with the four in kContentPageDialogs, every template defined
// in this file can be found by id. Order matters only if two entries share an id, in which case
// the earlier one wins.
const DialogTemplate* const kDialogs[] = {&kPdf,     &kPic,       &kParam,    &kDimSetting, &kMain,
                                          &kMainOne, &kDeviceView, &kQrEncode, &kDynamicParam, &kPlc,
                                          &kEtim,    &kParamTab,  &kMatchTable, &kWebTree,   &kUpDwg,
                                          &kTable};

}  // namespace

// Searches by id, first through kDialogs and then kContentPageDialogs, returning the first match,
// or null for an id with no template. The result points at static data that lives for the whole
// program and must not be freed.
const DialogTemplate* FindDialogResource(UINT id) {
    for (const DialogTemplate* t : kDialogs)
        if (t->id == id) return t;
    for (const DialogTemplate* t : kContentPageDialogs)
        if (t->id == id) return t;
    return nullptr;
}
