// The sample dialogs' templates, in dialog units of their font, controls in tab order.
#include "tools/sample/SampleDialogs.h"

#include "platform/controls/ControlDefs.h"

using qv::DialogItemTemplate;
using qv::DialogTemplate;

namespace {

// Positions and sizes are in dialog units. The group box encloses both radio buttons: it spans y
// 58 to 98, and the radios sit at y 70 and 83, each 10 tall. WS_GROUP on the left radio starts a
// group; WS_GROUP on the check box ends it, so the arrow keys move only between the two radios.
const DialogItemTemplate kSampleItems[] = {
    {u"Static", IDC_SAMPLE_TITLE, u"产品目录与选型配置", 10, 8, 200, 10, SS_LEFT | WS_VISIBLE},
    {u"Static", IDC_SAMPLE_NAME_LABEL, u"名称：QPR-300 模块化 PLC 机架（Rack）", 10, 22, 200, 10, SS_LEFT | WS_VISIBLE},
    {u"Static", IDC_SAMPLE_NOTE, u"选择所需的模块，系统会自动检查兼容性并给出提示。", 10, 36, 200, 20,
     SS_LEFT | WS_VISIBLE},
    {u"Button", IDC_SAMPLE_GROUP, u"对齐方式", 10, 58, 110, 40, BS_GROUPBOX | WS_VISIBLE},
    {u"Button", IDC_SAMPLE_ALIGN_LEFT, u"左对齐", 18, 70, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDC_SAMPLE_ALIGN_RIGHT, u"右对齐", 18, 83, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {u"Button", IDC_SAMPLE_SHOW_NOTES, u"显示标注", 130, 70, 70, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDOK, u"确定", 110, 106, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDCANCEL, u"取消", 166, 106, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};

// DS_SETFONT makes the template's font, 宋体 at 9 points, the unit of every position. Cancel ends at
// x 216, which leaves 10 units to the dialog's width of 226. DS_CENTER centres the dialog on
// screen.
const DialogTemplate kSample = {
    IDD_SAMPLE, u"示例对话框", DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
    u"宋体", 9, 0, 0, 226, 128, kSampleItems};

// A resizable dialog: a list area that grows with it and buttons that keep to its edges.
const DialogItemTemplate kSampleSizingItems[] = {
    {u"Static", IDC_SIZING_TITLE, u"候选型号（可拖动边框改变大小）", 8, 6, 150, 10, SS_LEFT | WS_VISIBLE},
    {u"Button", IDC_SIZING_LIST, u"型号列表", 8, 20, 204, 72, BS_GROUPBOX | WS_VISIBLE},
    {u"Static", IDC_SIZING_HINT, u"提示", 80, 50, 60, 10, SS_LEFT},
    {u"Button", IDC_SIZING_FILTER, u"筛选", 8, 98, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {u"Button", IDOK, u"确定", 108, 98, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {u"Button", IDCANCEL, u"取消", 162, 98, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};

// WS_THICKFRAME gives a sizing border. The hint static lacks WS_VISIBLE, so it starts hidden. The
// buttons end at y 112, 6 units above the height of 118. Cancel's right edge at 212 lines up with
// the group box's right edge (8 + 204).
const DialogTemplate kSampleSizing = {
    IDD_SAMPLE_SIZING, u"可调整大小的示例", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0,
    u"宋体", 9, 0, 0, 220, 118, kSampleSizingItems};

}  // namespace

// Looks the id up in the two templates in turn and returns nullptr for any other id, for example
// 91.
const DialogTemplate* FindSampleDialog(UINT id) {
    for (const DialogTemplate* t : {&kSample, &kSampleSizing})
        if (t->id == id) return t;
    return nullptr;
}
