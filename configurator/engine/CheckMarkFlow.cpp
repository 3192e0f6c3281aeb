// The flow of the pages whose lists only show which values something has (the ETIM page): the
// user's picks turn check marks over and nothing else happens.
#include "configurator/engine/CConfiguratorEngine.h"

void CConfiguratorEngine::FlipCheckOnSelection(IValueList* list, int row) {
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item) || !item->m_bMultiValued) return;
    if (row < 0 || row >= list->GetRowCount()) return;
    list->SetCheck(row, !list->GetCheck(row));
}

void CConfiguratorEngine::ClearAllChecks() {
    for (int i = 0; i < m_arrLists.GetSize(); ++i) {
        IValueList* list = m_arrLists[i];
        for (int row = 0; row < list->GetRowCount(); ++row)
            if (list->GetCheck(row)) list->SetCheck(row, FALSE);
    }
}
