// The row-driven choice flow of the pages that show the lists of several offer items at once (the
// tabbed page, the match-table page): a characteristic's value is the row its list shows
// selected, the row map remembers each list's last pick, and narrowed lists stay narrowed until a
// later pick or Reselect refills them. Where the pages differ, CRowDrivenPolicy says how.
#include "configurator/engine/CConfiguratorEngine.h"

#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"

using namespace configurator;

namespace {

// Rules that keep narrowing lists to one row and constraining from there would recurse without
// end in a catalogue whose rules form a loop; no real chain of rules is this deep.
constexpr int kMaxRefillDepth = 64;
thread_local int t_refillDepth = 0;

// Marks the engine's own row changes for as long as it lives.
class CChangingRows {
public:
    explicit CChangingRows(BOOL& flag) : m_flag(flag), m_old(flag) { m_flag = TRUE; }
    ~CChangingRows() { m_flag = m_old; }
    CChangingRows(const CChangingRows&) = delete;
    CChangingRows& operator=(const CChangingRows&) = delete;

private:
    BOOL& m_flag;
    BOOL m_old;
};

}  // namespace

int CConfiguratorEngine::CurrentChoice(IValueList* list) {
    if (m_rowFlow) {
        const CParamValueItem* value = SelectedValue(list);
        return value ? value->m_nValueId : -1;
    }
    int choice = -1;
    m_mapChoices.Lookup(list, choice);
    return choice;
}

int CConfiguratorEngine::FindSubProduct(const CString& code) {
    CString literal = code;
    literal.Replace(u"'", u"''");
    CString sql;
    sql.Format(u"SELECT offerItemId FROM offerItem WHERE characteristicGroupCode = '%s'", literal.GetString());
    CString id;
    if (QueryValue(sql, &id) <= 0 || id.IsEmpty()) return -1;
    return ToInt(id);
}

CStringArray CConfiguratorEngine::ReadVisibleCharacteristicNames(int offerItemId) {
    CStringArray names;
    CString sql;
    sql.Format(u"SELECT characteristicId,characteristicName,multiValued FROM characteristic WHERE offerItemId = %d and Visable <> 0 ORDER BY characteristicOrder",
               offerItemId);
    CUIIValueTable table;
    if (Query(sql, table) <= 0) return names;
    for (int r = 0; r < table.GetRowCount(); ++r) names.Add(Base64Decode(table.GetValueAt(r, 1).GetString()));
    return names;
}

CArray<int> CConfiguratorEngine::ReadMatchProducts(int folderId) {
    CArray<int> products;
    CString sql;
    sql.Format(u"SELECT b.OfferItemID FROM Folder as a , MatchTable as b WHERE a.Link = b.MatchID and a.Id = %d ORDER BY b.Sequence", folderId);
    CStringArray ids;
    QueryValues(sql, &ids);
    for (int i = 0; i < ids.GetSize(); ++i) {
        const int id = ToInt(ids[i]);
        // A row naming a product the catalogue does not have would give a button that shows
        // nothing of its own, only what the previous product left on the page.
        sql.Format(u"SELECT offerItemId FROM offerItem WHERE offerItemId = %d", id);
        CString found;
        if (QueryValue(sql, &found) <= 0 || found.IsEmpty()) continue;
        products.Add(id);
    }
    return products;
}

CString CConfiguratorEngine::ReadMatchPicture(int offerItemId) {
    CString sql;
    sql.Format(u"SELECT MatchImg FROM offerItem WHERE offerItemId = %d", offerItemId);
    CString path;
    QueryValue(sql, &path);
    path.Replace(u"<安装目录>", g_strAppDir);
    path.Replace(u"<%InstallPath%>", g_strAppDir);
    return path;
}

CArray<CParamItem*> CConfiguratorEngine::ReadCharacteristicsOf(int offerItemId) {
    CArray<CParamItem*> items;
    CString sql;
    sql.Format(u"SELECT [characteristicId], [characteristicName],[multiValued] FROM [characteristic] WHERE [offerItemId] = %d and Visable <> 0 ORDER BY characteristicOrder",
               offerItemId);
    CUIIValueTable table;
    if (Query(sql, table) <= 0) return items;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        CParamItem* item = new CParamItem;
        item->m_nCharacteristicId = ToInt(table.GetValueAt(r, 0));
        item->m_strCharacteristicName = Base64Decode(table.GetValueAt(r, 1).GetString());
        item->m_bMultiValued = ToInt(table.GetValueAt(r, 2));
        ReadItemValues(item, offerItemId);
        items.Add(item);
    }
    return items;
}

void CConfiguratorEngine::OnParamListItemChanged(IValueList* list, int row) {
    // The notice of the engine's own flip below is no pick.
    if (m_bChangingRows || !m_rowFlow) return;
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item) || !item->m_bMultiValued) return;
    CConfiguratorReadBatch batch(m_db);
    {
        CChangingRows own(m_bChangingRows);
        list->SetCheck(row, !list->GetCheck(row));
    }
    OnValueChanged(list);
}

void CConfiguratorEngine::RefillAllowedLists(const CAllowedValueMap& allowed) {
    POSITION pos = allowed.GetStartPosition();
    while (pos) {
        int characteristic = 0;
        CValueIdArray ids;
        allowed.GetNextAssoc(pos, characteristic, ids);
        IValueList* target = FindListByCharacteristic(characteristic);
        if (!target) continue;
        RefillAllowedValues(target, ids);
        m_mapRows.RemoveKey(target);
    }
}

void CConfiguratorEngine::OnValueChanged(IValueList* list) {
    if (!m_rowFlow || !list) return;
    const CRowDrivenPolicy& policy = *m_rowFlow;
    if (!m_pView->ExchangeData(TRUE)) return;
    m_mapDescFlags.SetAt(list, m_bShowDescription);
    CParamItem* item = nullptr;
    if (!m_mapControls.Lookup(list, item)) return;
    const int row = list->GetFirstSelectedRow();
    if (row < 0) {
        BuildDimensionText();
        return;
    }

    int valueId = -1;
    int recorded = -1;
    if (m_mapRows.Lookup(list, recorded) && recorded == row) {
        // The second pick of the same row takes it back.
        {
            CChangingRows own(m_bChangingRows);
            list->DeselectRow(row);
        }
        m_mapRows.RemoveKey(list);
        if (!policy.clearedPickRunsPasses) {
            BuildDimensionText();
            return;
        }
    } else {
        m_mapRows.SetAt(list, row);
        if (const CParamValueItem* value = list->GetRowValue(row)) valueId = value->m_nValueId;
    }

    const BOOL ownRules = ApplyConstraints(list);
    if (!(policy.passesOnlyWithoutOwnRules && ownRules)) {
        // Selection pass: every value shown in a list of the active offer item narrows the lists
        // that show none.
        CString sql;
        sql.Format(u"select characteristicId from Characteristic where offerItemId=%d order by characteristicOrder", m_nOfferItemId);
        CStringArray characteristics;
        QueryValues(sql, &characteristics);
        auto dropSelected = [this](CAllowedValueMap& allowed) {
            POSITION pos = m_mapControls.GetStartPosition();
            while (pos) {
                IValueList* other = nullptr;
                CParamItem* otherItem = nullptr;
                m_mapControls.GetNextAssoc(pos, other, otherItem);
                if (other->GetFirstSelectedRow() >= 0) allowed.RemoveKey(otherItem->m_nCharacteristicId);
            }
        };
        for (int i = 0; i < characteristics.GetSize(); ++i) {
            const int c = ToInt(characteristics[i]);
            IValueList* shown = FindListByCharacteristic(c);
            if (!shown) continue;
            const CParamValueItem* value = SelectedValue(shown);
            if (!value) continue;
            CAllowedValueMap allowed;
            if (!GetAllowedValues(c, value->m_nValueId, allowed)) continue;
            dropSelected(allowed);
            RefillAllowedLists(allowed);
        }
        // Composite pass: the values the combination rules imply narrow as well.
        CCompositeValueMap composites;
        GetCompositeValues(composites);
        POSITION pos = composites.GetStartPosition();
        while (pos) {
            int c = 0, v = 0;
            composites.GetNextAssoc(pos, c, v);
            CAllowedValueMap allowed;
            if (!GetAllowedValues(c, v, allowed)) continue;
            if (policy.compositePassKeepsSelectedLists) dropSelected(allowed);
            RefillAllowedLists(allowed);
        }
    }
    LoadAttachments(valueId);
    BuildDimensionText();
}

void CConfiguratorEngine::RefillRowDriven(IValueList* list, const CValueIdArray& ids) {
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item)) return;
    // The rows go before the records they point to.
    list->DeleteAllRows();
    item->DeleteAllValues();
    CUIIValueTable table;
    ValueQuery(item->m_nCharacteristicId, table);
    list->Enable(table.GetRowCount() > 0);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const int id = ToInt(table.GetValueAt(r, 0));
        if (ids.GetSize() > 0 && !ContainsId(ids, id)) continue;
        CParamValueItem* value = new CParamValueItem;
        value->m_nValueId = id;
        value->m_strValueName = table.GetValueAt(r, 1);
        value->m_strValueCode = table.GetValueAt(r, 2);
        item->m_arrValues.Add(value);
        list->AddRow(value->m_strValueName, value);
    }
    if (list->GetRowCount() != 1) return;
    // A multiple-choice list hears this selection as any other and checks the value.
    list->SelectRow(0);
    if (!m_rowFlow->singleRowRefillRecordsIt || t_refillDepth >= kMaxRefillDepth) return;
    m_mapRows.SetAt(list, 0);
    ++t_refillDepth;
    ApplyConstraints(list);
    --t_refillDepth;
}

void CConfiguratorEngine::ReselectRowDriven() {
    CConfiguratorReadBatch batch(m_db);
    m_strSizeNames.Empty();
    m_strSizeValues.Empty();
    m_mapRows.RemoveAll();
    if (m_rowFlow->reselectReloadsAttachments) m_pView->ExchangeData(FALSE);
    for (int i = 0; i < m_arrLists.GetSize(); ++i) {
        IValueList* list = m_arrLists[i];
        CParamItem* item = nullptr;
        if (!m_mapControls.Lookup(list, item)) continue;
        list->DeleteAllRows();
        item->DeleteAllValues();
        int offerItemId = m_nOfferItemId;
        m_mapListOffers.Lookup(list, offerItemId);
        ReadItemValues(item, offerItemId);
        for (int v = 0; v < item->m_arrValues.GetSize(); ++v) list->AddRow(item->m_arrValues[v]->m_strValueName, item->m_arrValues[v]);
    }
    m_strDimText.Empty();
    if (m_rowFlow->reselectReloadsAttachments) LoadAttachments(-1);
    m_pView->ExchangeData(FALSE);
}
