/*
 * Gives the root classes their run-time class records and searches message maps from a class's own
 * map up through its base maps. Each entry list ends at an entry with a null handler, and each map
 * reaches its base map through a function pointer that is null at the root.
 */
#include "platform/win/CCmdTarget.h"

#include <cstring>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

// A class counts as derived from itself; the walk ends at the record whose base accessor is null,
// as CObject's is.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == base) return TRUE;
    return FALSE;
}

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), 0xFFFF, nullptr,
                                                   [] { return &CObject::classCObject; }};
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return &classCCmdTarget; }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            // A registered message's number is read through its pointer at lookup time; while that
            // number is still 0 the entry never matches.
            UINT m = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            if (m != message || (e->pnRegistered && m == 0)) continue;
            if (e->nCode != code) continue;
            // Only commands and notifications are matched by id range: an entry for 100 to 105
            // matches id 103 but not 106.
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                if (id < e->nID || id > e->nLastID) continue;
            }
            return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam) {
    // A handler may be found in a base map only after the derived maps said nothing for this id.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != WM_COMMAND || e->nCode != static_cast<UINT>(nCode)) continue;
            if (nID < e->nID || nID > e->nLastID) continue;
            LRESULT r = 0;
            // A handler returning FALSE does not end the search, so a later entry or a base map's
            // entry for the same id gets its turn.
            if (e->pfn(this, wParam, lParam, &r)) return TRUE;
        }
    }
    return FALSE;
}
