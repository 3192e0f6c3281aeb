/*
 * Passes the pages' requests to the running catalogue main window. OpenLink copies the link target
 * into a new folder record and sends it as NAV_OPEN_RECORD. The record is returned in a shared
 * pointer so the caller keeps it alive.
 */
#include "browser/CMainWindowLink.h"

#include "browser/CDlgMain.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/FolderPaths.h"
#include "browser/pages/Navigate.h"

namespace {

CDlgMain* RunningMainWindow() {
    CDlgMain** main = GetMainDlg(0);
    // A main window counts as running only when both pointers are set and its handle is still a
    // live window.
    return main && *main && ::IsWindow((*main)->GetSafeHwnd()) ? *main : nullptr;
}

}  // namespace

CMainWindowLink& CMainWindowLink::Instance() {
    static CMainWindowLink link;
    return link;
}

BOOL CMainWindowLink::HasMainWindow() { return RunningMainWindow() != nullptr; }

std::shared_ptr<void> CMainWindowLink::OpenLink(CWnd* owner, const CLinkTarget& target) {
    CDlgMain* main = RunningMainWindow();
    if (!main) return nullptr;
    auto record = std::make_shared<CFolderRecord>();
    record->ID = target.id;
    record->ParentId = target.parentId;
    record->Type = target.type;
    record->FolderName = target.folderName;
    record->Image = target.image;
    record->Link = FolderInt(target.link);
    record->Url = target.url;
    record->IsNew = target.isNew;
    record->Owner = owner;
    // OnNavigate's result is not checked, so the record is returned even when the main window
    // refuses the request (-1).
    main->OnNavigate(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(record.get()));
    return record;
}

void CMainWindowLink::NavigateBack(int folderId) {
    if (CDlgMain* main = RunningMainWindow()) main->OnNavigate(NAV_BACK, folderId);
}
