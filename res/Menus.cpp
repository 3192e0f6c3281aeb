// Menu templates, as the resource script of the program holds them.
#include "res/Menus.h"

#include "res/resource.h"

using qv::MenuItemTemplate;
using qv::MenuTemplate;

namespace {

const MenuItemTemplate kPictureItems[] = {
    {MF_STRING, ID_PICTURE_SAVEAS, u"SaveAs", {}},
};

const MenuItemTemplate kKindItems[] = {
    {MF_STRING, ID_KIND_PROCESSOR, u"处理器", {}},
    {MF_STRING, ID_KIND_COUNTER, u"计数模块", {}},
    {MF_STRING, ID_KIND_ETHERNET, u"以太网模块", {}},
    {MF_STRING, ID_KIND_NETWORK, u"通信/网络模块", {}},
    {MF_STRING, ID_KIND_DIGITAL_IO, u"DI/DO模块", {}},
    {MF_STRING, ID_KIND_ANALOG_IO, u"AI/AO模块", {}},
    {MF_STRING, ID_KIND_TEMPERATURE, u"温度输入模块", {}},
    {MF_STRING, ID_KIND_MOTION, u"运动控制模块", {}},
};

// Popups carry no command id (0) and are picked by position, so the picture menu must stay first
// and the module kinds second.
const MenuItemTemplate kPopupMenus[] = {
    {MF_POPUP, 0, u"1", kPictureItems},
    {MF_POPUP, 0, u"2", kKindItems},
};

const MenuTemplate kMenus[] = {
    {IDR_POPUP_MENUS, kPopupMenus},
};

}  // namespace

// Linear scan of kMenus; the returned pointer is into static storage, valid for the whole run, and
// any id but IDR_POPUP_MENUS gets nullptr.
const MenuTemplate* FindMenuResource(UINT id) {
    for (const MenuTemplate& t : kMenus)
        if (t.id == id) return &t;
    return nullptr;
}
