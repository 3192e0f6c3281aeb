// The catalogue main window as the configurator pages see it: every request goes through
// GetMainDlg and CDlgMain::OnNavigate, so where no main window runs (single-product mode) the
// pages' links and back buttons do nothing.
#pragma once

#include "configurator/IMainWindowLink.h"

class CMainWindowLink : public IMainWindowLink {
public:
    // The one the dispatcher hands to its pages.
    static CMainWindowLink& Instance();

    BOOL HasMainWindow() override;
    std::shared_ptr<void> OpenLink(CWnd* owner, const CLinkTarget& target) override;
    void NavigateBack(int folderId) override;
};
