// CCmdTarget: an object with a message map.
#pragma once

#include "platform/win/CObject.h"
#include "platform/win/MessageMap.h"

class CCmdTarget : public CObject {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCCmdTarget;

    // Looks up a WM_COMMAND (nCode = notification) entry for nID and calls it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Finds the entry for a message, through the base classes' maps; null when none.
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
};
