// What the configurator engine needs of the page it runs on: its window, its data exchange, the
// controls the attachments and annotation reach, and the viewers and the editor it opens. Each
// configurator page implements it; tests implement it without windows.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/WindowHandle.h"

// The catalogue node a "link" attachment opens, its placeholders already replaced.
struct CLinkTarget {
    int id = 0;
    int parentId = 0;
    int type = 0;
    CString folderName;
    CString image;
    CString link;
    CString url;
    int isNew = 0;
};

// What the annotation-rule editor is given and gives back.
struct CDimSettingRequest {
    int offerItemId = -1;
    CStringArray names;
    CString rule;
    int alignment = 0;  // 0 left, 1 centre, 2 right
};

class IConfiguratorView {
public:
    virtual ~IConfiguratorView() = default;

    // Owner of message boxes and of the clipboard; NULL where the page has no window.
    virtual HWND GetViewWindow() = 0;
    // UpdateData: TRUE reads the controls into the engine's bound members, FALSE shows them.
    virtual BOOL ExchangeData(BOOL saveAndValidate) = 0;

    // Controls by their dialog id: attachment buttons, size edits, the picture.
    virtual void SetControlText(int id, const CString& text) = 0;
    virtual CString GetControlText(int id) = 0;
    // Shown and enabled, or hidden and disabled.
    virtual void ShowControl(int id, BOOL show) = 0;
    // A picture file that exists, shown as a thumbnail of size x size on white.
    virtual void SetProductPicture(const CString& path, int size) = 0;
    virtual void SetPictureToolTip(const CString& text) = 0;

    // The viewers: a web page or document viewer, a picture viewer; the page keeps no pointer.
    virtual void OpenHtmlViewer(const CString& path, const CString& caption) = 0;
    virtual void OpenPictureViewer(const CString& path, const CString& caption) = 0;
    // The main window, for the catalogue navigation of "link" attachments; FALSE in the
    // single-product window.
    virtual BOOL HasMainWindow() = 0;
    virtual void OpenLink(const CLinkTarget& target) = 0;
    // The main window's way back from this page's catalogue node.
    virtual void NavigateBack() = 0;

    // Runs the modal annotation-rule editor; TRUE when the user pressed OK (rule and alignment
    // then hold the edited values).
    virtual BOOL RunDimSetting(CDimSettingRequest& request) = 0;
};
