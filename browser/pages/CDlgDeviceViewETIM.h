// The page of catalogue nodes of type 23: the catalogue groups of the ETIM classification as
// thumbnails, one per group name, each opening the ETIM page of its group through the main
// window. Everything but the source of its records is the thumbnail page's.
#pragma once

#include "browser/pages/CDlgDeviceView.h"

class CDlgDeviceViewETIM : public CDlgDeviceView {
    DECLARE_DYNAMIC(CDlgDeviceViewETIM)

public:
    explicit CDlgDeviceViewETIM(CWnd* pParent = nullptr) : CDlgDeviceView(pParent) {}

protected:
    // One record per group of ETIM_Resource, of type 22, handing over the group's name.
    void ReadChildRecords() override;
};
