// The row-driven picks of the pages that show the lists of several offer items at once (the
// tabbed page, the match-table page): a characteristic's value is the row its list shows
// selected, the row map remembers each list's last pick, and narrowed lists stay narrowed until
// a later pick or Reselect refills them. Where the two pages differ, CEnginePolicies says how.
#include "configurator/engine/CConfiguratorEngine.h"

#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"

using namespace configurator;

namespace {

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

CEnginePolicies CEnginePolicies::TabbedPage() {
    CEnginePolicies p;
    p.choiceSource = ChoiceSource::SelectedRow;
    p.refillRestoresChoice = false;
    p.loneRow = LoneRow::Select;
    p.attachmentsFromRowMap = true;
    p.savedRowSection = SavedRowSection::Characteristic;
    p.impliedAttachmentsBeforeRows = true;
    p.sizeWidthsFromRows = true;
    p.sizeWidthsFromChecks = false;
    p.remotePdfInViewer = true;
    p.ruleEditorNamesFromSubProducts = true;
    p.emptyTextCaption = u"Err";
    return p;
}

CEnginePolicies CEnginePolicies::MatchTablePage() {
    CEnginePolicies p;
    p.choiceSource = ChoiceSource::SelectedRow;
    p.refillRestoresChoice = false;
    p.loneRow = LoneRow::SelectRecordAndConstrain;
    p.attachmentsFromRowMap = true;
    p.savedRowSection = SavedRowSection::ItemOwner;
    p.clearedPickRunsPasses = false;
    p.passesOnlyWithoutOwnRules = false;
    p.compositePassKeepsSelectedLists = false;
    p.reselectReloadsAttachments = true;
    p.sizeWidthsFromRows = true;
    p.attachmentsShowProductHeader = true;
    return p;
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
    CString sql;
    sql.Format(u"SELECT [characteristicId], [characteristicName],[multiValued] FROM [characteristic] WHERE [offerItemId] = %d and Visable <> 0 ORDER BY characteristicOrder",
               offerItemId);
    return ItemsOfCharacteristicRows(sql, offerItemId);
}

void CConfiguratorEngine::OnRowListClick(IValueList* list) {
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item)) return;
    // Multiple-choice lists answer to their row changes instead.
    if (item->m_bMultiValued) return;
    CConfiguratorReadBatch batch(m_db);
    ClickScope click(*this);
    OnValueChanged(list);
}

void CConfiguratorEngine::OnParamListItemChanged(IValueList* list, int row) {
    // The notice of the engine's own flip below is no pick.
    if (m_bChangingRows) return;
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item) || !item->m_bMultiValued) return;
    CConfiguratorReadBatch batch(m_db);
    ClickScope click(*this);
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
    if (!list) return;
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
    if (m_mapRows.Lookup(list, recorded) && recorded == row && item->m_bMultiValued) {
        // A mark turned over again on the row picked before: the pick stands, and the row keeps
        // its highlight and the keyboard its place; only the text follows the marks.
        BuildDimensionText();
        return;
    }
    if (m_mapRows.Lookup(list, recorded) && recorded == row) {
        // The second pick of the same row takes it back.
        list->DeselectRow(row);
        m_mapRows.RemoveKey(list);
        if (!m_policies.clearedPickRunsPasses) {
            BuildDimensionText();
            return;
        }
    } else {
        m_mapRows.SetAt(list, row);
        if (const CParamValueItem* value = list->GetRowValue(row)) valueId = value->m_nValueId;
    }

    const BOOL ownRules = ApplyConstraints(list);
    if (!(m_policies.passesOnlyWithoutOwnRules && ownRules)) {
        // Every value shown in a list of the active offer item narrows the lists that show none.
        SelectionPass();
        // The values the combination rules imply narrow as well.
        CCompositeValueMap composites;
        GetCompositeValues(composites);
        POSITION pos = composites.GetStartPosition();
        while (pos) {
            int c = 0, v = 0;
            composites.GetNextAssoc(pos, c, v);
            CAllowedValueMap allowed;
            if (!GetAllowedValues(c, v, allowed)) continue;
            if (m_policies.compositePassKeepsSelectedLists) {
                POSITION at = m_mapControls.GetStartPosition();
                while (at) {
                    IValueList* other = nullptr;
                    CParamItem* otherItem = nullptr;
                    m_mapControls.GetNextAssoc(at, other, otherItem);
                    if (other->GetFirstSelectedRow() >= 0) allowed.RemoveKey(otherItem->m_nCharacteristicId);
                }
            }
            RefillAllowedLists(allowed);
        }
    }
    LoadAttachments(valueId);
    BuildDimensionText();
}

void CConfiguratorEngine::OnReselectRows() {
    CConfiguratorReadBatch batch(m_db);
    ClickScope click(*this);
    m_strSizeNames.Empty();
    m_strSizeValues.Empty();
    m_mapRows.RemoveAll();
    if (m_policies.reselectReloadsAttachments) m_pView->ExchangeData(FALSE);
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
    if (m_policies.reselectReloadsAttachments) LoadAttachments(-1);
    m_pView->ExchangeData(FALSE);
}
