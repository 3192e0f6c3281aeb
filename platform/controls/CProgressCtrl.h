// CProgressCtrl: the program's view of a "msctls_progress32" control.
#pragma once

#include "platform/controls/ControlDefs.h"
#include "platform/win/CWnd.h"

// Each member sends one progress bar message to the window and returns the control's answer;
// nothing is cached here, so every value read comes from the control itself.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    CProgressCtrl() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
    }
    // The 16-bit form packs low and high into one LPARAM, so limits outside the short range need
    // SetRange32.
    void SetRange(short low, short high) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(low, high)); }
    void SetRange32(int low, int high) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
    void GetRange(int& low, int& high) const {
        PBRANGE r;
        // The control fills the PBRANGE with both limits; the message's own return value is not
        // used.
        SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
        low = r.iLow;
        high = r.iHigh;
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // Returns the previous position, as OffsetPos and StepIt do.
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    COLORREF SetBarColor(COLORREF c) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, c)); }
    COLORREF SetBkColor(COLORREF c) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, c)); }
};
