// Dialog templates as data, kept in res/: the dialog's id, caption, style, font and size, and its
// controls (class name, id, text, rectangle, style) in dialog units. The resource module installs a
// loader at start-up; the window manager builds dialogs from what it returns.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/WinDefs.h"

#include <span>

class CWnd;

namespace qv {

struct DialogItemTemplate {
    const char16_t* className;  // "Button", "Static", "Edit", "SysListView32"...
    int id;                      // IDC_..., or IDC_STATIC (-1)
    const char16_t* text;
    short x, y, cx, cy;          // dialog units
    DWORD style;                 // WS_CHILD is implied
    DWORD exStyle = 0;
};

struct DialogTemplate {
    UINT id;
    const char16_t* caption;
    DWORD style;
    DWORD exStyle;
    const char16_t* fontFace;    // with DS_SETFONT; null for the system's dialog font
    WORD pointSize;
    short x, y, cx, cy;          // dialog units
    std::span<const DialogItemTemplate> items;
};

using DialogTemplateLoader = const DialogTemplate* (*)(UINT id);
void SetDialogTemplateLoader(DialogTemplateLoader loader);
const DialogTemplate* FindDialogTemplate(UINT id);

// The font a template asks for (kept for the life of the process, shared by its dialogs).
HFONT DialogFont(const DialogTemplate& t);
// The dialog base units of a font, as Windows computes them: the average width of the 52 Latin
// letters, rounded, and the font's cell height.
CSize DialogBaseUnits(HFONT font);
// Dialog units to pixels for the given base units.
CRect DialogUnitsToPixels(const RECT& dlu, CSize baseUnits);

// Builds the dialog: the "#32770" window (attached to `attach` so it sees WM_CREATE), its font, its
// controls created by class name, then WM_INITDIALOG. Null when the dialog or a control cannot be
// made (an unknown control class, for instance).
// The size of the window the template makes, its frame included.
CSize DialogWindowSize(const DialogTemplate& t);

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, CWnd* attach, LPARAM initParam);

}  // namespace qv

BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();
