/*
 * Keeps the process's window classes in a map keyed by the lower-cased name, so lookups ignore
 * case, and gives each class its own heap record so its address stays fixed while windows point at
 * it. The first registration or lookup calls RegisterBuiltIns, which adds the dialog class and
 * then calls every registrar handed to AddClassRegistrar. RegisterClass and GetClassInfo translate
 * between WNDCLASS and WindowClassInfo.
 */
#include "platform/win/WindowClass.h"

#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowHooks.h"

#include <map>
#include <memory>
#include <vector>

namespace qv {

namespace {

// A function-local static, built on first call, so it exists whenever a static initialiser
// elsewhere registers or looks up a class.
std::map<std::u16string, std::unique_ptr<WindowClassInfo>>& Registry() {
    static std::map<std::u16string, std::unique_ptr<WindowClassInfo>> registry;
    return registry;
}

// Lower-cases the name so that "BUTTON" and "button" reach one entry; a null name is treated as an
// empty one.
std::u16string KeyOf(LPCTSTR name) {
    CString k(name ? name : u"");
    k.MakeLower();
    return k.str();
}

struct Registrars {
    std::vector<ClassRegistrar> list;
    bool ran = false;
};

Registrars& ClassRegistrars() {
    static Registrars registrars;
    return registrars;
}

// Runs its body once: ran is set before the registrars are called, so a registrar that calls
// RegisterWindowClass comes back through here and returns at once instead of recursing.
void RegisterBuiltIns() {
    Registrars& registrars = ClassRegistrars();
    if (registrars.ran) return;
    registrars.ran = true;
    WindowClassInfo dialog;
    dialog.name = u"#32770";
    dialog.style = CS_DBLCLKS | CS_SAVEBITS;
    dialog.proc = &::DefDlgProc;
    dialog.cursor = LoadCursor(nullptr, IDC_ARROW);
    // The background holds a system colour index plus one in place of a real brush, the form the
    // background field allows.
    dialog.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    Registry()[KeyOf(dialog.name)] = std::make_unique<WindowClassInfo>(dialog);
    // The controls' classes are there before any dialog template asks for them.
    for (ClassRegistrar registrar : registrars.list) registrar();
}

}  // namespace

// A registrar added before the first lookup waits for RegisterBuiltIns; one added after it has run
// is called at once, so no registrar is missed.
void AddClassRegistrar(ClassRegistrar registrar) {
    Registrars& registrars = ClassRegistrars();
    registrars.list.push_back(registrar);
    if (registrars.ran) registrar();
}

BOOL RegisterWindowClass(const WindowClassInfo& info) {
    if (info.name.IsEmpty()) return FALSE;
    RegisterBuiltIns();
    // operator[] makes an empty slot for a new name, which the next lines fill.
    auto& slot = Registry()[KeyOf(info.name)];
    // A class stays at its address while windows refer to it; a new registration updates it.
    if (slot) *slot = info;
    else slot = std::make_unique<WindowClassInfo>(info);
    return TRUE;
}

BOOL IsWindowClassRegistered(LPCTSTR name) { return FindWindowClass(name) != nullptr; }

const WindowClassInfo* FindWindowClass(LPCTSTR name) {
    RegisterBuiltIns();
    if (!name) return nullptr;
    auto it = Registry().find(KeyOf(name));
    return it == Registry().end() ? nullptr : it->second.get();
}

}  // namespace qv

// Success returns 1 for every class, not an atom per class; a null struct or class name returns 0.
// The factory stays null, so the class uses its plain procedure.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName) return 0;
    qv::WindowClassInfo info;
    info.name = wc->lpszClassName;
    info.style = wc->style;
    info.proc = wc->lpfnWndProc;
    info.cursor = wc->hCursor;
    info.background = wc->hbrBackground;
    info.icon = wc->hIcon;
    return qv::RegisterWindowClass(info) ? 1 : 0;
}

// Nothing is removed: the class stays registered.
BOOL UnregisterClass(LPCTSTR, HINSTANCE) { return TRUE; }

BOOL GetClassInfo(HINSTANCE, LPCTSTR name, WNDCLASS* wc) {
    const qv::WindowClassInfo* info = qv::FindWindowClass(name);
    if (!info) return FALSE;
    if (wc) {
        wc->style = info->style;
        wc->lpfnWndProc = info->proc;
        wc->hCursor = info->cursor;
        wc->hbrBackground = info->background;
        wc->hIcon = info->icon;
        wc->lpszClassName = info->name.GetString();
    }
    return TRUE;
}
