// A parent window that records the notifications its common controls send, in order.
#pragma once

#include "../platform/win/WinTestSupport.h"

#include <string>
#include <vector>

namespace qvtest {

// item stays -1 for codes that carry no item.
struct Notice {
    UINT code = 0;
    int id = 0;
    int item = -1;
    UINT oldState = 0;
    UINT newState = 0;
    UINT changed = 0;
    LPARAM treeParam = 0;
};

class NotifyParent : public CWnd {
public:
    std::vector<Notice> notices;
    // Holds the notification code, the high word of wParam, of each WM_COMMAND in order.
    std::vector<UINT> commands;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(HIWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> Codes(bool withFocus = false) const;
    void Clear() { notices.clear(); commands.clear(); }
    BOOL Make(int cx = 420, int cy = 320);
};

}  // namespace qvtest
