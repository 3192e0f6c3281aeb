// The flows of the pages whose controls hold the choice themselves: the dynamic page (controls
// laid out from table Control) and the PLC rack page. Both run the engine's operations under
// their policies; what they do differently from the list page is named in CEnginePolicies.
#include "configurator/engine/CConfiguratorEngine.h"

#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"

using namespace configurator;

CEnginePolicies CEnginePolicies::DynamicPage() {
    CEnginePolicies p;
    p.choiceSource = ChoiceSource::SelectedRow;
    p.emptyAllowedSetKeepsNone = true;
    p.listWithoutValuesDisabled = true;
    p.refillRestoresChoice = false;
    p.loneRow = LoneRow::ChooseAndPropagate;
    p.compositeRuleOnAnyCondition = true;
    p.emptyRuleSetsCount = true;
    p.attachmentsFromRowMap = true;
    p.annotationFromChosenCodes = true;
    p.visitInCreationOrder = true;
    p.restoresSavedRows = false;
    return p;
}

CEnginePolicies CEnginePolicies::PlcRackPage() {
    CEnginePolicies p;
    p.choiceSource = ChoiceSource::SelectedRow;
    p.refillRestoresChoice = false;
    p.loneRow = LoneRow::Select;
    p.attachmentsFromRowMap = true;
    p.visitInCreationOrder = true;
    return p;
}

int CConfiguratorEngine::CurrentValueOf(IValueList* list) {
    if (!list) return -1;
    if (m_policies.choiceSource == CEnginePolicies::ChoiceSource::ChoiceMap) {
        int choice = -1;
        m_mapChoices.Lookup(list, choice);
        return choice;
    }
    const CParamValueItem* value = SelectedValue(list);
    return value ? value->m_nValueId : -1;
}

CArray<IValueList*> CConfiguratorEngine::ListsInVisitOrder() {
    CArray<IValueList*> lists;
    if (m_policies.visitInCreationOrder) {
        for (int i = 0; i < m_arrLists.GetSize(); ++i) {
            CParamItem* const* item = m_mapControls.PLookup(m_arrLists[i]);
            if (item && IsActive(*item)) lists.Add(m_arrLists[i]);
        }
        return lists;
    }
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        if (IsActive(item)) lists.Add(list);
    }
    return lists;
}

void CConfiguratorEngine::OnItemChoiceChanged(IValueList* list) {
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item)) return;
    // The outermost call is the user's action: what propagated in an earlier one is forgotten,
    // and the list the user changed counts as propagated already.
    if (m_nPropagationDepth == 0) {
        m_arrPropagated.RemoveAll();
        m_arrPropagated.Add(list);
    }
    ++m_nPropagationDepth;
    const int value = CurrentValueOf(list);
    CAllowedValueMap allowed;
    if (value != -1 && GetAllowedValues(item->m_nCharacteristicId, value, allowed)) {
        // Each characteristic's set goes to the first control showing it, in creation order.
        const CArray<IValueList*> lists = ListsInVisitOrder();
        POSITION pos = allowed.GetStartPosition();
        while (pos) {
            int characteristic = 0;
            CValueIdArray ids;
            allowed.GetNextAssoc(pos, characteristic, ids);
            for (int i = 0; i < lists.GetSize(); ++i) {
                CParamItem* other = nullptr;
                if (m_mapControls.Lookup(lists[i], other) && other->m_nCharacteristicId == characteristic) {
                    RefillAllowedValues(lists[i], ids);
                    break;
                }
            }
        }
    }
    --m_nPropagationDepth;
    if (m_nPropagationDepth == 0) {
        m_arrPropagated.RemoveAll();
        BuildDimensionText();
        LoadAttachments(-1);
    }
}

void CConfiguratorEngine::SelectionPass() {
    CString sql;
    sql.Format(u"select characteristicId from Characteristic where offerItemId=%d order by characteristicOrder", m_nOfferItemId);
    CStringArray characteristics;
    QueryValues(sql, &characteristics);
    for (int i = 0; i < characteristics.GetSize(); ++i) {
        const int c = ToInt(characteristics[i]);
        IValueList* list = FindListByCharacteristic(c);
        const CParamValueItem* selected = list ? SelectedValue(list) : nullptr;
        if (!selected) continue;
        CAllowedValueMap allowed;
        if (!GetAllowedValues(c, selected->m_nValueId, allowed)) continue;
        // Characteristics the user has a value for are left as they are.
        POSITION pos = m_mapControls.GetStartPosition();
        while (pos) {
            IValueList* other = nullptr;
            CParamItem* item = nullptr;
            m_mapControls.GetNextAssoc(pos, other, item);
            if (IsActive(item) && other->GetFirstSelectedRow() >= 0) allowed.RemoveKey(item->m_nCharacteristicId);
        }
        pos = allowed.GetStartPosition();
        while (pos) {
            int d = 0;
            CValueIdArray ids;
            allowed.GetNextAssoc(pos, d, ids);
            IValueList* target = FindListByCharacteristic(d);
            if (!target) continue;
            RefillAllowedValues(target, ids);
            m_mapRows.RemoveKey(target);
        }
    }
}

void CConfiguratorEngine::OnRowPicked(IValueList* list) {
    if (!m_pView->ExchangeData(TRUE)) return;
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item)) return;
    int row = list->GetFirstSelectedRow();
    if (row < 0) return;
    int remembered = -1;
    if (m_mapRows.Lookup(list, remembered) && remembered == row) {
        // A second pick of the same row takes the value back.
        list->DeselectRow(row);
        m_mapRows.RemoveKey(list);
        row = -1;
    } else {
        m_mapRows.SetAt(list, row);
    }
    const CParamValueItem* value = row < 0 ? nullptr : list->GetRowValue(row);
    if (!value) return;
    const int valueId = value->m_nValueId;  // the refills below release the record
    ApplyConstraints(list);
    SelectionPass();
    LoadAttachments(valueId);
}
