// The dynamic configurator page (dialog 304): one offer item whose characteristic controls are
// laid out from the rows of table Control (lists, combo boxes, check boxes, radio buttons, edit
// boxes, buttons, with pictures, group boxes and static texts among them). The one engine runs
// under the dynamic page's policies; the page makes the controls and turns their clicks into
// choices.
#pragma once

#include "configurator/CConfiguratorPage.h"
#include "configurator/CDynamicValueList.h"
#include "configurator/OrderForm.h"

#include <memory>
#include <vector>

class CUIIValueTable;

class CDlgDynamicParam : public CConfiguratorPage {
    DECLARE_DYNAMIC(CDlgDynamicParam)

public:
    enum { IDD = 304 };

    explicit CDlgDynamicParam(CWnd* pParent = nullptr);
    ~CDlgDynamicParam() override;

    // The characteristic controls in creation order, and every control made from a row.
    const std::vector<std::unique_ptr<CDynamicValueList>>& ValueLists() const { return m_valueLists; }
    const std::vector<CWnd*>& RowControls() const { return m_arrControls; }
    CDynamicValueList* FindValueList(UINT id);

    // "订货单": fills the product's order-form template (".xlt" a workbook, ".dot" a document,
    // the extension in any case) with the chosen values and hands the filled form to the user as
    // a new file; the template is only read.
    void OnOrderForm();
    void FillExcelOrderForm();
    void FillWordOrderForm();
    // Each characteristic with a chosen value: its name and its first chosen value's name.
    std::vector<OrderFormChoice> OrderFormChoices() const;

    int m_nOfferItemId = -1;
    // offerItem.OrderTemplet, relative to the program directory.
    CString m_strOrderTemplate;

    // IConfiguratorView: the picture is scaled into its square, and a picture that cannot be read
    // leaves it empty.
    void SetProductPicture(const CString& path, int size) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnParamListClick(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamButtonClicked(UINT id);
    afx_msg void OnParamComboSelChange(UINT id);
    afx_msg void OnReselect() { UpdateData(FALSE); }
    afx_msg void OnOrderFormClicked() { OnOrderForm(); }
    DECLARE_MESSAGE_MAP()

private:
    struct RowRect {
        CRect rect;
        int moveX = 0, moveY = 0, sizeX = 0, sizeY = 0;
    };
    // Makes the control of one Control row; null when the row makes none.
    CWnd* CreateRowControl(const CUIIValueTable& rows, int r, const RowRect& place);
    CParamItem* MakeItem(const CString& className, int characteristicId, BOOL multiValued, BOOL readOnly);
    // The one value of a radio button, edit box or button: (id, name[, code]); null when none.
    CParamValueItem* ReadOneValue(int valueId, bool withCode);
    CWnd* CreateParamList(CParamItem* item, const CRect& rc, int initialValue);
    CWnd* CreateParamCombo(CParamItem* item, const CRect& rc, int initialValue);
    CWnd* CreateParamButtonKind(CParamItem* item, const CRect& rc, CDynamicValueList::Kind kind, DWORD style, int valueId, bool group);
    CWnd* CreateParamPicture(const CRect& rc, int resId);
    CWnd* CreateParamFrame(const CRect& rc, const CString& className, DWORD style, const CString& caption);
    CDynamicValueList* Bind(CDynamicValueList::Kind kind, CWnd* control, CParamItem* item);
    // The next id of a counter; 0 when its range is used up (the control would not be heard).
    UINT NextId(int& counter, int end);
    int Query(const CString& sql, CUIIValueTable& table);

    std::vector<std::unique_ptr<CWnd>> m_ownedControls;
    std::vector<CWnd*> m_arrControls;
    // The characteristic controls; the page makes no list-control value lists of the base.
    std::vector<std::unique_ptr<CDynamicValueList>> m_valueLists;
    std::vector<HBITMAP> m_pictures;
    // Next ids: single- and multiple-choice lists, buttons and statics, edit boxes, combo boxes.
    int m_nNextSingleList = IDC_PARAM_LIST_FIRST;
    int m_nNextMultiList = IDC_PARAM_MULTI_LIST_FIRST;
    int m_nNextButton = IDC_PARAM_CONTROL_FIRST;
    int m_nNextEdit = IDC_PARAM_EDIT_FIRST;
    int m_nNextCombo = IDC_PARAM_COMBO_FIRST;
    // Set while the page itself changes a list, whose notifications are then not the user's.
    bool m_bSettingRows = false;
};
