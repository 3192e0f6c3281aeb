// The annotation-rule editor (dialog 206): the rule in a multi-line edit, the product's
// characteristic names to insert as placeholders, and the alignment of the annotation.
#pragma once

#include "platform/Afx.h"
#include "platform/controls/CEdit.h"
#include "platform/controls/CListBox.h"
#include "ui/CSizingDialog.h"

class CDlgDimSetting : public CSizingDialog {
    DECLARE_DYNAMIC(CDlgDimSetting)

public:
    explicit CDlgDimSetting(CWnd* pParent = nullptr);

    CEdit m_editRule;
    CString m_strRule;
    CListBox m_listNames;
    int m_nAlignment = 0;  // 0 left, 1 centre, 2 right
    CStringArray m_arrNames;
    int m_nOfferItemId = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg LRESULT OnPrivateQuery(WPARAM, LPARAM);
    afx_msg void OnAddName();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
