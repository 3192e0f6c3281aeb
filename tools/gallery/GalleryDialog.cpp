// The gallery dialog's template, in dialog units of its font, controls in tab order.
#include "tools/gallery/GalleryDialog.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlDefs.h"

using qv::DialogItemTemplate;
using qv::DialogTemplate;

namespace {

// Each entry holds the class, ID, text, x, y, width, height, style and optional extended style.
// Entries come in tab order and are grouped under four group boxes, then the progress bars and the
// OK and Cancel buttons. WS_GROUP on the first radio button starts a group that the disabled
// button's WS_GROUP ends, so arrow keys move only between the two radio buttons.
const DialogItemTemplate kGalleryItems[] = {
    {u"Button", IDC_STATIC, u"按钮", 7, 5, 150, 90, BS_GROUPBOX | WS_VISIBLE},
    {u"Button", IDC_GALLERY_PUSH, u"普通按钮", 15, 18, 62, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_GALLERY_DEFAULT, u"默认按钮", 85, 18, 62, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_GALLERY_CHECK, u"复选框", 15, 39, 62, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_GALLERY_3STATE, u"三态复选框", 85, 39, 66, 10, BS_AUTO3STATE | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDC_GALLERY_RADIO1, u"单选按钮一", 15, 55, 62, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDC_GALLERY_RADIO2, u"单选按钮二", 15, 69, 62, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {u"Button", IDC_GALLERY_DISABLED, u"禁用按钮", 85, 60, 62, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED | WS_GROUP},

    {u"Button", IDC_STATIC, u"静态控件", 7, 99, 150, 114, BS_GROUPBOX | WS_VISIBLE},
    {u"Static", IDC_GALLERY_LEFT, u"左对齐文字", 15, 112, 134, 9, SS_LEFT | WS_VISIBLE},
    {u"Static", IDC_GALLERY_CENTER, u"居中文字", 15, 123, 134, 9, SS_CENTER | WS_VISIBLE},
    {u"Static", IDC_GALLERY_RIGHT, u"右对齐文字", 15, 134, 134, 9, SS_RIGHT | WS_VISIBLE},
    {u"Static", IDC_GALLERY_WRAP, u"较长的说明文字会在控件的宽度处自动换行，显示成两行。", 15, 146, 134, 18,
     SS_LEFT | WS_VISIBLE},
    {u"Static", IDC_GALLERY_ETCHED, u"", 15, 168, 134, 2, SS_ETCHEDHORZ | WS_VISIBLE},
    {u"Static", IDC_GALLERY_BLACKFRAME, u"", 15, 176, 30, 28, SS_BLACKFRAME | WS_VISIBLE},
    {u"Static", IDC_GALLERY_GRAYRECT, u"", 52, 176, 30, 28, SS_GRAYRECT | WS_VISIBLE},
    {u"Static", IDC_GALLERY_PICTURE, u"", 89, 176, 60, 28, SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN | WS_VISIBLE},

    {u"Button", IDC_STATIC, u"编辑框", 165, 5, 158, 90, BS_GROUPBOX | WS_VISIBLE},
    {u"Static", IDC_STATIC, u"名称：", 172, 19, 30, 9, SS_LEFT | WS_VISIBLE},
    {u"Edit", IDC_GALLERY_NAME, u"QPR-300 模块化机架", 205, 17, 110, 13, ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {u"Static", IDC_STATIC, u"密码：", 172, 35, 30, 9, SS_LEFT | WS_VISIBLE},
    {u"Edit", IDC_GALLERY_PASSWORD, u"secret", 205, 33, 110, 13, ES_PASSWORD | ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {u"Static", IDC_STATIC, u"数量：", 172, 51, 30, 9, SS_LEFT | WS_VISIBLE},
    {u"Edit", IDC_GALLERY_NUMBER, u"16", 205, 49, 40, 13, ES_NUMBER | ES_RIGHT | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {u"Edit", IDC_GALLERY_READONLY, u"只读内容", 250, 49, 65, 13, ES_READONLY | ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {u"Edit", IDC_GALLERY_NOTES, u"多行编辑框：\r\n选择模块后系统会检查兼容性，并在这里给出提示。", 172, 65, 143, 26,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE},

    {u"Button", IDC_STATIC, u"列表框与组合框", 165, 99, 158, 80, BS_GROUPBOX | WS_VISIBLE},
    {u"ListBox", IDC_GALLERY_LIST, u"", 172, 112, 70, 62, LBS_NOTIFY | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {u"ComboBox", IDC_GALLERY_FONTS, u"", 248, 112, 67, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP},
    {u"ComboBox", IDC_GALLERY_FONT_EDIT, u"", 248, 130, 67, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP},

    {u"Static", IDC_STATIC, u"进度：", 165, 185, 25, 9, SS_LEFT | WS_VISIBLE},
    {u"msctls_progress32", IDC_GALLERY_PROGRESS, u"", 192, 184, 131, 10, PBS_SMOOTH | WS_VISIBLE},
    {u"msctls_progress32", IDC_GALLERY_PROGRESS_BLOCKS, u"", 192, 198, 131, 10, WS_VISIBLE},

    {u"Button", IDOK, u"确定", 217, 219, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDCANCEL, u"取消", 273, 219, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};

// DS_SETFONT makes the dialog use the 9-point font named here. Dialog units come from that font,
// so a different font rescales every item. The size of 330 by 240 holds the farthest item, which
// reaches x 323 and y 233.
const DialogTemplate kGallery = {
    IDD_CONTROLS_GALLERY, u"标准控件一览", DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
    u"宋体", 9, 0, 0, 330, 240, kGalleryItems};

}  // namespace

// Only this one template exists; any other ID gives nullptr.
const DialogTemplate* FindGalleryDialog(UINT id) { return id == kGallery.id ? &kGallery : nullptr; }
