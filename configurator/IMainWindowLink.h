// The catalogue main window as a configurator page reaches it: whether it is there, handing it the
// node of a "link" attachment, going back from the page's own node. The browser gives the pages it
// creates its implementation; a page without one (on its own, or in the single-product window)
// has no main window, and its links and its back button do nothing.
#pragma once

#include "configurator/engine/IConfiguratorView.h"

#include <memory>

class CWnd;

class IMainWindowLink {
public:
    virtual ~IMainWindowLink() = default;

    virtual BOOL HasMainWindow() = 0;
    // Opens the linked node in the main window, owner being the page that hands it over. The
    // returned record belongs to the page until its next link or its destruction.
    virtual std::shared_ptr<void> OpenLink(CWnd* owner, const CLinkTarget& target) = 0;
    // Shows the page of the parent of node folderId again.
    virtual void NavigateBack(int folderId) = 0;
};
