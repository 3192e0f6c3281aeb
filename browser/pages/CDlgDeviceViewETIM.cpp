#include "browser/pages/CDlgDeviceViewETIM.h"

#include "browser/pages/FolderPaths.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"

IMPLEMENT_DYNAMIC(CDlgDeviceViewETIM, CDlgDeviceView)

void CDlgDeviceViewETIM::ReadChildRecords() {
    CUIIValueTable table;
    g_adoServer.Query(u"select ID,CatalogName,JPG from ETIM_Resource Group by CatalogName", table);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        auto* record = new CFolderRecord;
        record->ID = FolderInt(table.GetValue(u"ID", row));
        record->ParentId = -1;
        record->Type = 22;
        record->FolderName = table.GetValue(u"CatalogName", row);
        record->Image = ReplaceFolderPlaceholders(table.GetValue(u"JPG", row));
        // The group is not a catalogue node: its page finds the group's part numbers by the group
        // name alone (no node id), so the name is what the record hands over.
        record->Link = -1;
        record->Url = record->FolderName;
        record->IsNew = 0;
        record->Owner = this;
        m_records.Add(record);
    }
}
