// The engine's state and the list operations: reading the product, binding lists, clicks,
// resets and the rows saved between sessions.
#include "configurator/engine/CConfiguratorEngine.h"

#include "common/Base64.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"

using namespace configurator;

// Keeps the view, the database and the active offer item. The engine owns neither pointer, and the
// policies start at the list page's defaults.
CConfiguratorEngine::CConfiguratorEngine(IConfiguratorView* view, IConfiguratorData* data, int offerItemId)
    : m_pView(view), m_db(data), m_nOfferItemId(offerItemId) {}

// Deletes every item still in the control map. The lists are left alone, since the page deletes
// its own controls.
CConfiguratorEngine::~CConfiguratorEngine() {
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        delete item;
    }
}

// This and the next two wrappers hand the statement to the observer, when one is set, before the
// database runs it.
int CConfiguratorEngine::Query(const CString& sql, CUIIValueTable& table) {
    if (m_observer) m_observer(sql);
    return m_db->Query(sql, table);
}

int CConfiguratorEngine::QueryValues(const CString& sql, CStringArray* out) {
    if (m_observer) m_observer(sql);
    return m_db->QueryValues(sql, out);
}

int CConfiguratorEngine::QueryValue(const CString& sql, CString* out) {
    if (m_observer) m_observer(sql);
    return m_db->QueryValue(sql, out);
}

int CConfiguratorEngine::ValueQuery(int characteristicId, CUIIValueTable& table) {
    return ValueQuery(characteristicId, m_nOfferItemId, table);
}

// One characteristic's values for one offer item, in valueOrder. GROUP BY folds repeated
// ItemCsticValue rows into one record per value. Columns 0 to 2 (id, name, code) are what
// ReadItemValues reads.
int CConfiguratorEngine::ValueQuery(int characteristicId, int offerItemId, CUIIValueTable& table) {
    CString sql;
    sql.Format(u"SELECT a.characteristicValueId,b.characteristicValueName,b.valueCode,a.valueOrder \t\t\t\t\t   FROM ItemCsticValue AS a,CharacteristicValue AS b \t\t\t\t\t   WHERE a.offerItemId=%d And b.characteristicId=%d And a.characteristicValueId=b.characteristicValueId \t\t\t\t\t   GROUP BY a.characteristicValueId,b.characteristicValueName,b.valueCode,a.valueOrder \t\t\t\t\t   ORDER BY a.valueOrder",
               offerItemId, characteristicId);
    return Query(sql, table);
}

// The key is the active offer item by default: with offer item 42 the section is the prefix
// followed by 42. The Characteristic policy keys by characteristic id, and ItemOwner by the owner
// cast to int.
CString CConfiguratorEngine::RestoredRowSection(const CParamItem* item) const {
    int key = m_nOfferItemId;
    if (m_policies.savedRowSection == CEnginePolicies::SavedRowSection::Characteristic) key = item->m_nCharacteristicId;
    else if (m_policies.savedRowSection == CEnginePolicies::SavedRowSection::ItemOwner) key = static_cast<int>(item->m_nOwner);
    CString section;
    section.Format(u"设备默认初始化参数%d", key);
    return section;
}

void CConfiguratorEngine::LoadProductHeader() {
    CString sql;
    // Uses the page's offer item, so the tabbed page shows its product's header and not the active
    // sub-product's.
    sql.Format(u"SELECT [name],[Description] FROM offerItem WHERE offerItemId = %d", GetPageOfferItemId());
    CStringArray cells;
    QueryValues(sql, &cells);
    // When no row comes back, the name and description keep their earlier values. When only one
    // cell comes back, the description is emptied.
    if (cells.GetSize() >= 1) {
        m_strName = cells[0];
        m_strDescription = cells.GetSize() >= 2 ? cells[1] : CString();
    }
}

CStringArray CConfiguratorEngine::ReadDisplayFlags() {
    CString sql;
    sql.Format(u"SELECT ShowDimSetting,ShowDim,ShowPutCAD,ShowDimDesc FROM offerItem WHERE offerItemId = %d", GetPageOfferItemId());
    CStringArray cells;
    QueryValues(sql, &cells);
    return cells;
}

void CConfiguratorEngine::ApplyDisplayFlags() {
    const CStringArray cells = ReadDisplayFlags();
    // In the order of the statement's columns.
    const int controls[] = {IDC_COPY_TO_CURRENT, IDC_SHOW_DESCRIPTION, IDC_DIM_TEXT, IDC_DIM_SETTING};
    // Only a cell reading exactly "0" hides its control. A missing cell or any other value leaves
    // the control as it was, and nothing is ever shown again here.
    for (int i = 0; i < 4 && i < cells.GetSize(); ++i)
        if (cells[i] == u"0") m_pView->ShowControl(controls[i], FALSE);
}

CArray<CParamItem*> CConfiguratorEngine::ReadCharacteristics() {
    CString sql;
    // The four-column select makes ItemsOfCharacteristicRows read the ReadOnly flag.
    sql.Format(u"SELECT characteristicId, characteristicName,multiValued,ReadOnly FROM characteristic WHERE offerItemId = %d and Visable <> 0 ORDER BY characteristicOrder",
               m_nOfferItemId);
    return ItemsOfCharacteristicRows(sql, m_nOfferItemId);
}

CArray<CParamItem*> CConfiguratorEngine::ItemsOfCharacteristicRows(const CString& sql, int offerItemId) {
    CArray<CParamItem*> items;
    CUIIValueTable table;
    // A non-positive query result (no rows or a failure) gives an empty array.
    if (Query(sql, table) <= 0) return items;
    // Columns: id, name (Base64), multiple choice, and read-only where the statement asks for it.
    const bool readOnlyColumn = table.GetFieldRecord().GetSize() > 3;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        // Each item is allocated here and owned by the caller. Once bound, it is deleted by the
        // destructor, RemoveParamList or SaveSelectedRows.
        CParamItem* item = new CParamItem;
        item->m_nCharacteristicId = ToInt(table.GetValueAt(r, 0));
        item->m_strCharacteristicName = Base64Decode(table.GetValueAt(r, 1).GetString());
        item->m_bMultiValued = ToInt(table.GetValueAt(r, 2));
        if (readOnlyColumn) item->m_bReadOnly = ToInt(table.GetValueAt(r, 3));
        ReadItemValues(item, offerItemId);
        items.Add(item);
    }
    return items;
}

void CConfiguratorEngine::ReadItemValues(CParamItem* item) { ReadItemValues(item, m_nOfferItemId); }

// Appends to m_arrValues without clearing it, so a refill must delete the old values first, as
// ResetAllValueLists does.
void CConfiguratorEngine::ReadItemValues(CParamItem* item, int offerItemId) {
    CUIIValueTable table;
    ValueQuery(item->m_nCharacteristicId, offerItemId, table);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        CParamValueItem* value = new CParamValueItem;
        value->m_nValueId = ToInt(table.GetValueAt(r, 0));
        value->m_strValueName = table.GetValueAt(r, 1);
        value->m_strValueCode = table.GetValueAt(r, 2);
        item->m_arrValues.Add(value);
    }
}

void CConfiguratorEngine::CreateParamList(CParamItem* item, IValueList* list) {
    list->DeleteAllRows();
    for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
        list->AddRow(item->m_arrValues[i]->m_strValueName, item->m_arrValues[i]);
    item->m_pControl = list->GetControl();
    if (m_policies.restoresSavedRows) {
        // The row shown when the page was last closed; it is shown only, not chosen.
        int row = CIniFile::GetInt(RestoredRowSection(item), item->m_strCharacteristicName, 0, g_strUserIni);
        // A saved row outside the list falls back to row 0; for example, a saved 5 with three rows
        // gives row 0. An empty list selects nothing. The choice map is untouched, so a restored
        // row counts as no choice.
        if (row < 0 || row >= list->GetRowCount()) row = 0;
        if (list->GetRowCount() > 0) list->SelectRow(row);
    }
    m_mapControls.SetAt(list, item);
    m_arrLists.Add(list);
}

void CConfiguratorEngine::CreateParamList(CParamItem* item, IValueList* list, int offerItemId) {
    CreateParamList(item, list);
    m_mapListOffers.SetAt(list, offerItemId);
}

void CConfiguratorEngine::RemoveParamList(IValueList* list) {
    CParamItem* item = nullptr;
    // The item is deleted before its keys go. Removing a key that is not there does nothing, so an
    // unbound list passes through harmlessly.
    if (m_mapControls.Lookup(list, item)) delete item;
    m_mapControls.RemoveKey(list);
    m_mapChoices.RemoveKey(list);
    m_mapRows.RemoveKey(list);
    m_mapPending.RemoveKey(list);
    m_mapDescFlags.RemoveKey(list);
    m_mapListOffers.RemoveKey(list);
    // Only the first occurrence of the list in creation order is removed.
    for (int i = 0; i < m_arrLists.GetSize(); ++i)
        if (m_arrLists[i] == list) {
            m_arrLists.RemoveAt(i);
            break;
        }
}

void CConfiguratorEngine::SaveSelectedRows() {
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        // Saves GetFirstSelectedRow, which is -1 when no row is selected; CreateParamList later
        // turns -1 into row 0.
        CIniFile::WriteInt(RestoredRowSection(item), item->m_strCharacteristicName, list->GetFirstSelectedRow(), g_strUserIni);
        delete item;
    }
    // After the items are deleted every map and the creation-order array are emptied, leaving no
    // bound list.
    m_mapControls.RemoveAll();
    m_mapChoices.RemoveAll();
    m_mapRows.RemoveAll();
    m_mapPending.RemoveAll();
    m_mapDescFlags.RemoveAll();
    m_mapListOffers.RemoveAll();
    m_arrLists.RemoveAll();
}

void CConfiguratorEngine::OnParamListClick(IValueList* list) {
    CParamItem* item = nullptr;
    if (!list || !m_mapControls.Lookup(list, item)) return;
    // The read batch and the click scope last for the whole click. The composite values are
    // therefore worked out once per state of the choices and dropped when the outermost scope
    // ends.
    CConfiguratorReadBatch batch(m_db);
    ClickScope click(*this);
    if (item->m_bMultiValued) {
        const int row = list->GetFirstSelectedRow();
        // In a multiple-choice list, the click flips the selected row's check mark before the
        // choice is recorded.
        if (row >= 0) list->SetCheck(row, !list->GetCheck(row));
    }
    ToggleListChoice(list);
    // The pending map was filled during ToggleListChoice. Each list in it is refilled, then the
    // map is emptied for the next click, and the text is built last from the final state.
    POSITION pos = m_mapPending.GetStartPosition();
    while (pos) {
        IValueList* pending = nullptr;
        CValueIdArray ids;
        m_mapPending.GetNextAssoc(pos, pending, ids);
        RefillAllowedValues(pending, ids);
    }
    m_mapPending.RemoveAll();
    BuildDimensionText();
}

void CConfiguratorEngine::ToggleListChoice(IValueList* list) {
    // If the data exchange fails, nothing changes, not even the description flag.
    if (!m_pView->ExchangeData(TRUE)) return;
    // Remembers the description checkbox as it stood at this click, per list.
    m_mapDescFlags.SetAt(list, m_bShowDescription);
    const int row = list->GetFirstSelectedRow();
    // With no selected row the choice is dropped and no attachments are loaded.
    if (row < 0) {
        m_mapChoices.RemoveKey(list);
    } else {
        const CParamValueItem* value = list->GetRowValue(row);
        int chosen = -1;
        if (value && m_mapChoices.Lookup(list, chosen) && chosen == value->m_nValueId) {
            // A second click on the chosen value clears it.
            list->DeselectRow(row);
            m_mapChoices.RemoveKey(list);
        } else if (value) {
            m_mapChoices.SetAt(list, value->m_nValueId);
        }
        // A row without a value passes -1.
        LoadAttachments(value ? value->m_nValueId : -1);
    }
    // Runs even when the choice was cleared, so the lists are reset and narrowed by the choices
    // that remain.
    OnValueChanged();
}

// Rebuilds every bound list from the active offer item's values. With keepChoices, the choice
// map's value is selected again and checks are restored by value id: checked ids {7,9} re-check
// those rows if the values still exist. Values that are gone lose their marks. The choice map
// itself is not changed.
void CConfiguratorEngine::ResetAllValueLists(BOOL keepChoices) {
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        int choice = -1;
        CValueIdArray checked;
        if (keepChoices) {
            m_mapChoices.Lookup(list, choice);
            if (item->m_bMultiValued) RememberChecks(list, checked);
        }
        // Rows go before the values they point to.
        list->DeleteAllRows();
        item->DeleteAllValues();
        ReadItemValues(item);
        for (int i = 0; i < item->m_arrValues.GetSize(); ++i) {
            CParamValueItem* value = item->m_arrValues[i];
            const int row = list->AddRow(value->m_strValueName, value);
            if (value->m_nValueId == choice) list->SelectRow(row);
            if (ContainsId(checked, value->m_nValueId)) list->SetCheck(row, TRUE);
        }
    }
}

void CConfiguratorEngine::OnReselect() {
    m_strSizeNames.Empty();
    m_strSizeValues.Empty();
    m_mapChoices.RemoveAll();
    // The first exchange shows the emptied size fields and choices. The lists are then refilled
    // with nothing selected, the text and attachments are cleared, and the second exchange shows
    // that final state.
    m_pView->ExchangeData(FALSE);
    ResetAllValueLists(FALSE);
    m_strDimText.Empty();
    LoadAttachments(-1);
    m_pView->ExchangeData(FALSE);
}

void CConfiguratorEngine::OnBack() {
    // Without a main window the button does nothing.
    if (m_pView->HasMainWindow()) m_pView->NavigateBack();
}
