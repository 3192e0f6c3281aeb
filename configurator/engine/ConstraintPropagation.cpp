// Constraint propagation: the composite-characteristic rules narrow the other lists after a
// choice; a list left with one value gets it chosen, and that choice narrows further.
#include "configurator/engine/CConfiguratorEngine.h"

#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

using namespace configurator;

IValueList* CConfiguratorEngine::FindListByCharacteristic(int characteristicId) {
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        if (item->m_nCharacteristicId == characteristicId && IsActive(item)) return list;
    }
    return nullptr;
}

BOOL CConfiguratorEngine::GetAllowedValues(int characteristicId, int valueId, CAllowedValueMap& out) {
    CString sql;
    if (m_policies.emptyRuleSetsCount)
        sql.Format(u"select ID,ParentId,compositeCharacteristicId \t\t\t\t\tfrom CompositeCharacteristicConstituent \t\t\t\t\twhere OfferItemID = %d and characteristicId=%d and characteristicValueId = %d",
                   m_nOfferItemId, characteristicId, valueId);
    else
        sql.Format(u"select ID,ParentId \t\t\t\t\tfrom CompositeCharacteristicConstituent \t\t\t\t\twhere OfferItemID = %d and characteristicId=%d and characteristicValueId = %d",
                   m_nOfferItemId, characteristicId, valueId);
    CUIIValueTable conditions;
    if (Query(sql, conditions) <= 0) return FALSE;

    CArray<CUIIValueTable> ruleTables;
    // Characteristics of conditions that hold but name no rule row: an empty allowed set each.
    CValueIdArray emptied;
    for (int r = 0; r < conditions.GetRowCount(); ++r) {
        const int id = ToInt(conditions.GetValueAt(r, 0));
        int parent = ToInt(conditions.GetValueAt(r, 1));
        bool fires = true;
        // Every ancestor condition must hold in the lists; a missing ancestor stops the walk.
        // A walk never visits more rows than it has seen distinct ids, so a cycle in the
        // condition tree ends too.
        CValueIdArray visited;
        while (parent > 0) {
            if (ContainsId(visited, parent)) {
                fires = false;
                break;
            }
            visited.Add(parent);
            sql.Format(u"select ParentId,characteristicId,characteristicValueId from CompositeCharacteristicConstituent where id=%d", parent);
            CUIIValueTable ancestor;
            if (Query(sql, ancestor) <= 0) {
                fires = false;
                break;
            }
            const int c = ToInt(ancestor.GetValueAt(0, 1));
            const int v = ToInt(ancestor.GetValueAt(0, 2));
            bool held = false;
            POSITION pos = m_mapControls.GetStartPosition();
            while (pos && !held) {
                IValueList* list = nullptr;
                CParamItem* item = nullptr;
                m_mapControls.GetNextAssoc(pos, list, item);
                if (item->m_nCharacteristicId != c || !IsActive(item)) continue;
                const CParamValueItem* selected = SelectedValue(list);
                held = selected && selected->m_nValueId == v;
            }
            if (!held) {
                fires = false;
                break;
            }
            parent = ToInt(ancestor.GetValueAt(0, 0));
        }
        if (!fires) continue;
        sql.Format(u"SELECT a.characteristicName, a.characteristicId,b.compositeID \t\t\t\t\t\t   FROM Characteristic AS a, CompositeCharacteristicValue AS b, CharacteristicValue AS c \t\t\t\t\t\t   WHERE a.offerItemId=%d And b.characteristicValueId=%d And a.characteristicId=c.characteristicId \t\t\t\t\t\t   and c.characteristicValueId=b.CompositeCharacteristicValueId and b.compositeID = %d \t\t\t\t\t\t   Group by a.characteristicName, a.characteristicId,b.compositeID",
                   m_nOfferItemId, valueId, id);
        CUIIValueTable rules;
        if (Query(sql, rules) > 0) ruleTables.Add(rules);
        else if (m_policies.emptyRuleSetsCount) emptied.Add(ToInt(conditions.GetValueAt(r, 2)));
    }
    if (ruleTables.GetSize() == 0 && emptied.GetSize() == 0) return FALSE;
    for (int i = 0; i < emptied.GetSize(); ++i) out.SetAt(emptied[i], CValueIdArray());

    for (int t = 0; t < ruleTables.GetSize(); ++t) {
        const CUIIValueTable& rules = ruleTables[t];
        for (int r = 0; r < rules.GetRowCount(); ++r) {
            const int other = ToInt(rules.GetValueAt(r, 1));
            const int composite = ToInt(rules.GetValueAt(r, 2));
            sql.Format(u"SELECT a.characteristicValueId, a.valueCode, a.characteristicValueName \t\t\t\t\t\tFROM CharacteristicValue AS a, CompositeCharacteristicValue AS b \t\t\t\t\t\tWHERE b.compositeID=%d and a.characteristicId=%d And b.CompositeCharacteristicValueId=a.characteristicValueId \t\t\t\t\t\tGroup by a.characteristicValueId, a.valueCode, a.characteristicValueName",
                       composite, other);
            CUIIValueTable values;
            Query(sql, values);
            CValueIdArray ids;
            for (int v = 0; v < values.GetRowCount(); ++v) {
                const int id = ToInt(values.GetValueAt(v, 0));
                if (!ContainsId(ids, id)) ids.Add(id);
            }
            // A later rule row for the same characteristic replaces the earlier set.
            if (ids.GetSize() > 0 || m_policies.emptyRuleSetsCount) out.SetAt(other, ids);
        }
    }
    return TRUE;
}

CValueIdArray CConfiguratorEngine::IntersectValueIds(const CValueIdArray& a, const CValueIdArray& b) {
    CValueIdArray both;
    for (int i = 0; i < a.GetSize(); ++i)
        if (ContainsId(b, a[i])) both.Add(a[i]);
    return both;
}

BOOL CConfiguratorEngine::CollectAllowedValues(IValueList* list, const CValueIdArray& ids) {
    if (!list) return FALSE;
    CValueIdArray current;
    const BOOL hasEntry = m_mapPending.Lookup(list, current);
    const CValueIdArray next = hasEntry ? IntersectValueIds(current, ids) : ids;
    // An unchanged set ends the recursion.
    if (next == current) return FALSE;
    m_mapPending.SetAt(list, next);
    if (next.GetSize() == 1) {
        const int only = next[0];
        // The row of that value: the list still shows every value until the refill, and the
        // ancestor conditions of this same propagation read the selected rows.
        for (int row = 0; row < list->GetRowCount(); ++row) {
            const CParamValueItem* value = list->GetRowValue(row);
            if (value && value->m_nValueId == only) {
                list->SelectRow(row);
                break;
            }
        }
        m_mapChoices.SetAt(list, only);
        CParamItem* item = nullptr;
        if (!m_mapControls.Lookup(list, item)) return TRUE;
        CAllowedValueMap further;
        if (GetAllowedValues(item->m_nCharacteristicId, only, further)) {
            POSITION pos = further.GetStartPosition();
            while (pos) {
                int characteristic = 0;
                CValueIdArray allowed;
                further.GetNextAssoc(pos, characteristic, allowed);
                CollectAllowedValues(FindListByCharacteristic(characteristic), allowed);
            }
        }
    }
    return TRUE;
}

void CConfiguratorEngine::OnValueChanged() {
    ResetAllValueLists(TRUE);
    CString sql;
    sql.Format(u"select characteristicId from Characteristic where offerItemId=%d order by characteristicOrder", m_nOfferItemId);
    CStringArray characteristics;
    QueryValues(sql, &characteristics);
    auto collect = [this](int characteristic, int value) {
        CAllowedValueMap allowed;
        if (!GetAllowedValues(characteristic, value, allowed)) return;
        POSITION pos = allowed.GetStartPosition();
        while (pos) {
            int other = 0;
            CValueIdArray ids;
            allowed.GetNextAssoc(pos, other, ids);
            CollectAllowedValues(FindListByCharacteristic(other), ids);
        }
    };
    for (int i = 0; i < characteristics.GetSize(); ++i) {
        const int characteristic = ToInt(characteristics[i]);
        IValueList* list = FindListByCharacteristic(characteristic);
        int choice = -1;
        if (list && m_mapChoices.Lookup(list, choice)) collect(characteristic, choice);
    }
    CCompositeValueMap composites;
    GetCompositeValues(composites);
    POSITION pos = composites.GetStartPosition();
    while (pos) {
        int characteristic = 0, value = 0;
        composites.GetNextAssoc(pos, characteristic, value);
        collect(characteristic, value);
    }
}

void CConfiguratorEngine::RefillAllowedValues(IValueList* list, const CValueIdArray& ids) {
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item)) return;
    int choice = -1;
    CValueIdArray checked;
    if (m_policies.refillRestoresChoice) {
        m_mapChoices.Lookup(list, choice);
        if (item->m_bMultiValued) RememberChecks(list, checked);
    }
    list->DeleteAllRows();
    item->DeleteAllValues();
    CUIIValueTable table;
    ValueQuery(item->m_nCharacteristicId, table);
    list->Enable(table.GetRowCount() > 0);
    int chosenRow = -1;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const int id = ToInt(table.GetValueAt(r, 0));
        // An empty set leaves the list unfiltered, unless the page keeps none for it.
        if ((ids.GetSize() > 0 || m_policies.emptyAllowedSetKeepsNone) && !ContainsId(ids, id)) continue;
        CParamValueItem* value = new CParamValueItem;
        value->m_nValueId = id;
        value->m_strValueName = table.GetValueAt(r, 1);
        value->m_strValueCode = table.GetValueAt(r, 2);
        item->m_arrValues.Add(value);
        const int row = list->AddRow(value->m_strValueName, value);
        if (id == choice) chosenRow = row;
        if (ContainsId(checked, id)) list->SetCheck(row, TRUE);
    }
    if (chosenRow >= 0) list->SelectRow(chosenRow);
    if (m_policies.listWithoutValuesDisabled && list->GetRowCount() == 0 &&
        (item->m_strClassName == u"CListCtrl" || item->m_strClassName == u"ComboBox"))
        list->Enable(FALSE);
    if (list->GetRowCount() != 1 || m_policies.loneRow == CEnginePolicies::LoneRow::Nothing) return;
    if (m_policies.loneRow == CEnginePolicies::LoneRow::Select) {
        list->SelectRow(0);
        return;
    }
    if (m_policies.loneRow == CEnginePolicies::LoneRow::SelectRecordAndConstrain) {
        list->SelectRow(0);
        // Rules that keep narrowing lists to one value and constraining from there would recurse
        // without end in a catalogue whose rules form a loop; no real chain is this deep.
        constexpr int kMaxDepth = 64;
        if (m_nPropagationDepth >= kMaxDepth) return;
        m_mapRows.SetAt(list, 0);
        ++m_nPropagationDepth;
        ApplyConstraints(list);
        --m_nPropagationDepth;
        return;
    }
    // Only a list control offers its rows to click; the other kinds only change their values.
    if (item->m_strClassName != u"CListCtrl") return;
    list->SelectRow(0);
    m_mapRows.SetAt(list, 0);
    for (int i = 0; i < m_arrPropagated.GetSize(); ++i)
        if (m_arrPropagated[i] == list) return;
    m_arrPropagated.Add(list);
    OnItemChoiceChanged(list);
}

void CConfiguratorEngine::GetCompositeValues(CCompositeValueMap& out) {
    // The choices decide; within one click (propagation, attachments and annotation all ask)
    // the answer is worked out once for each state of the choices.
    std::vector<long long> state;
    state.push_back(m_nOfferItemId);
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        state.push_back(static_cast<long long>(reinterpret_cast<std::uintptr_t>(list)));
        state.push_back(item->m_nCharacteristicId);
        state.push_back(CurrentValueOf(list));
    }
    if (m_clickDepth > 0 && m_compositeValid && state == m_compositeState) {
        pos = m_compositeValues.GetStartPosition();
        while (pos) {
            int characteristic = 0, value = 0;
            m_compositeValues.GetNextAssoc(pos, characteristic, value);
            out.SetAt(characteristic, value);
        }
        return;
    }
    CCompositeValueMap computed;
    ComputeCompositeValues(computed);
    pos = computed.GetStartPosition();
    while (pos) {
        int characteristic = 0, value = 0;
        computed.GetNextAssoc(pos, characteristic, value);
        out.SetAt(characteristic, value);
    }
    if (m_clickDepth > 0) {
        m_compositeState = std::move(state);
        m_compositeValues.RemoveAll();
        pos = computed.GetStartPosition();
        while (pos) {
            int characteristic = 0, value = 0;
            computed.GetNextAssoc(pos, characteristic, value);
            m_compositeValues.SetAt(characteristic, value);
        }
        m_compositeValid = true;
    }
}

void CConfiguratorEngine::ComputeCompositeValues(CCompositeValueMap& out) {
    // A combination rule holds only when its characteristics (all, or one of them, as the page's
    // policy says) show one of the rule's values, so only rules that name a value shown now can
    // hold: one statement reads those rules whole (through the value index), however many rules
    // the product has. A characteristic that shows no value reads as -1, which can match too.
    CString chosen(u"-1");
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        CString id;
        id.Format(u",%d", CurrentValueOf(list));
        chosen += id;
    }
    CString sql;
    sql.Format(u"select ID,characteristicId,characteristicValueId,compositeCharacteristicId,compositeCharacteristicValueId from CompositeCharacteristic where ID in (select v.ID from CompositeCharacteristic v where v.characteristicValueId in (%s) and exists (select 1 from CompositeCharacteristic o where o.OfferItemID = %d and o.ID = v.ID)) order by ID",
               chosen.GetString(), m_nOfferItemId);
    CUIIValueTable rows;
    if (Query(sql, rows) <= 0) return;
    // The rows of one rule follow each other; rules come in the order of their ids, so that a later
    // rule replaces an earlier value of the same composite characteristic.
    for (int first = 0; first < rows.GetRowCount();) {
        const CString rule = rows.GetValueAt(first, 0);
        int end = first + 1;
        while (end < rows.GetRowCount() && rows.GetValueAt(end, 0) == rule) ++end;
        // Values of one characteristic are alternatives; all characteristics must agree.
        CAllowedValueMap alternatives;
        for (int r = first; r < end; ++r) alternatives[ToInt(rows.GetValueAt(r, 1))].Add(ToInt(rows.GetValueAt(r, 2)));
        const bool anyOne = m_policies.compositeRuleOnAnyCondition;
        bool holds = !anyOne;
        POSITION at = alternatives.GetStartPosition();
        while (at && holds != anyOne) {
            int characteristic = 0;
            CValueIdArray values;
            alternatives.GetNextAssoc(at, characteristic, values);
            bool agrees = false;
            if (m_policies.choiceSource == CEnginePolicies::ChoiceSource::ChoiceMap) {
                int choice = -1;
                IValueList* list = FindListByCharacteristic(characteristic);
                if (list) m_mapChoices.Lookup(list, choice);
                agrees = ContainsId(values, choice);
            } else {
                // Any control of the characteristic (radio buttons make several) may hold it.
                POSITION control = m_mapControls.GetStartPosition();
                while (control && !agrees) {
                    IValueList* list = nullptr;
                    CParamItem* item = nullptr;
                    m_mapControls.GetNextAssoc(control, list, item);
                    if (item->m_nCharacteristicId == characteristic) agrees = ContainsId(values, CurrentValueOf(list));
                }
            }
            holds = agrees;
        }
        if (holds) {
            // The implied pairs in the order of (characteristic, value), each once.
            std::vector<std::pair<int, int>> implied;
            for (int r = first; r < end; ++r) implied.emplace_back(ToInt(rows.GetValueAt(r, 3)), ToInt(rows.GetValueAt(r, 4)));
            std::sort(implied.begin(), implied.end());
            for (const auto& [characteristic, value] : implied) out.SetAt(characteristic, value);
        }
        first = end;
    }
}

BOOL CConfiguratorEngine::ApplyConstraints(IValueList* list) {
    if (!list) return FALSE;
    const CParamValueItem* value = SelectedValue(list);
    if (!value) return FALSE;
    CParamItem* item = nullptr;
    if (!m_mapControls.Lookup(list, item)) return FALSE;
    CAllowedValueMap allowed;
    if (!GetAllowedValues(item->m_nCharacteristicId, value->m_nValueId, allowed)) return FALSE;

    CString sql;
    sql.Format(u"select characteristicId from Characteristic where offerItemId=%d order by characteristicOrder", m_nOfferItemId);
    CStringArray order;
    QueryValues(sql, &order);
    auto position = [&order](int characteristic) {
        for (int i = 0; i < order.GetSize(); ++i)
            if (ToInt(order[i]) == characteristic) return i;
        return -1;
    };
    const int here = position(item->m_nCharacteristicId);
    // Lists of earlier characteristics that show a value are left as the user set them.
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* other = nullptr;
        CParamItem* otherItem = nullptr;
        m_mapControls.GetNextAssoc(pos, other, otherItem);
        if (!IsActive(otherItem)) continue;
        const int at = position(otherItem->m_nCharacteristicId);
        if (at >= 0 && at < here && other->GetFirstSelectedRow() >= 0) allowed.RemoveKey(otherItem->m_nCharacteristicId);
    }
    pos = allowed.GetStartPosition();
    while (pos) {
        int characteristic = 0;
        CValueIdArray ids;
        allowed.GetNextAssoc(pos, characteristic, ids);
        IValueList* target = FindListByCharacteristic(characteristic);
        if (!target) continue;
        // A refill that records its lone row keeps that record.
        const bool recordsLoneRow = m_policies.loneRow == CEnginePolicies::LoneRow::SelectRecordAndConstrain;
        if (recordsLoneRow) m_mapRows.RemoveKey(target);
        RefillAllowedValues(target, ids);
        if (m_policies.choiceSource == CEnginePolicies::ChoiceSource::ChoiceMap) m_mapChoices.RemoveKey(target);
        else if (!recordsLoneRow) m_mapRows.RemoveKey(target);
    }
    return TRUE;
}
