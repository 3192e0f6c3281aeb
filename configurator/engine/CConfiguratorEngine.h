// The configurator engine: the state a configurator page keeps about its value lists and the
// operations every page runs on it, under the names the pages use. A page binds each value list
// (through IValueList) to its characteristic item, forwards the list clicks and buttons here,
// and implements IConfiguratorView for the controls and viewers the engine reaches.
//
// One click on the list page runs: ToggleListChoice (choice map, LoadAttachments, OnValueChanged
// which resets the lists and collects the allowed values of every choice into the pending map),
// then RefillAllowedValues for each pending list, then BuildDimensionText.
#pragma once

#include "configurator/engine/CParamItem.h"
#include "configurator/engine/IConfiguratorData.h"
#include "configurator/engine/IConfiguratorView.h"
#include "configurator/engine/IValueList.h"
#include "platform/base/Collections.h"

#include <functional>
#include <vector>

class CUIIValueTable;

using CValueIdArray = CArray<int>;
using CAllowedValueMap = CMap<int, int, CValueIdArray, const CValueIdArray&>;
using CCompositeValueMap = CMap<int, int, int, int>;

// Dialog ids of the controls the engine fills (the same on every configurator page).
enum ConfiguratorControl {
    IDC_DESCRIPTION = 305,
    IDC_PRODUCT_PICTURE = 237,
    IDC_PDF_BUTTON = 228,
    IDC_CURVE_BUTTON = 229,
    IDC_STANDARD1_BUTTON = 260,
    IDC_STANDARD2_BUTTON = 261,
    IDC_SIZE_BUTTON = 373,
    IDC_SIZE_NAMES = 372,
    IDC_SIZE_VALUES = 371,
    IDC_DIM_TEXT = 209,
    IDC_COPY_TO_CURRENT = 210,
    IDC_SHOW_DESCRIPTION = 230,
    IDC_DIM_SETTING = 231,
};

class CConfiguratorEngine {
public:
    // The page gives its view and the product database the engine reads; both outlive the engine.
    CConfiguratorEngine(IConfiguratorView* view, IConfiguratorData* data, int offerItemId);
    ~CConfiguratorEngine();
    CConfiguratorEngine(const CConfiguratorEngine&) = delete;
    CConfiguratorEngine& operator=(const CConfiguratorEngine&) = delete;

    int GetOfferItemId() const { return m_nOfferItemId; }
    // The active offer item of pages showing several products.
    void SetOfferItemId(int offerItemId) { m_nOfferItemId = offerItemId; }
    // Every statement the engine runs is handed here first (statement counts, benchmarks).
    void SetStatementObserver(std::function<void(const CString&)> observer) { m_observer = std::move(observer); }

    // ---- the page's lists (list configurator) ----
    // The product's name and description (members below).
    void LoadProductHeader();
    // The display-flag cells ShowDimSetting, ShowDim, ShowPutCAD, ShowDimDesc of the product.
    CStringArray ReadDisplayFlags();
    // Hides (and disables) the annotation controls whose flag cell reads exactly "0".
    void ApplyDisplayFlags();
    // Visible characteristics in order, each with its values (value query); the caller owns them.
    CArray<CParamItem*> ReadCharacteristics();
    // Fills item with the value query's records.
    void ReadItemValues(CParamItem* item);
    // Binds list to item: rows, restored row, control map. The page created the control.
    void CreateParamList(CParamItem* item, IValueList* list);
    // Removes a list from every map and deletes its item (the page deletes its control).
    void RemoveParamList(IValueList* list);
    // The row each list shows, saved under "设备默认初始化参数<offer item id>"; then every
    // list is unbound and its item deleted.
    void SaveSelectedRows();

    void OnParamListClick(IValueList* list);
    // Row changes of a list: the list page acts on clicks only.
    void OnParamListItemChanged(IValueList* /*list*/) {}
    void ToggleListChoice(IValueList* list);
    void ResetAllValueLists(BOOL keepChoices);
    void OnReselect();
    // Back button: the main window goes back from this page (nothing in the single-product window).
    void OnBack();

    // ---- constraint propagation ----
    void OnValueChanged();
    BOOL GetAllowedValues(int characteristicId, int valueId, CAllowedValueMap& out);
    BOOL CollectAllowedValues(IValueList* list, const CValueIdArray& ids);
    static CValueIdArray IntersectValueIds(const CValueIdArray& a, const CValueIdArray& b);
    void RefillAllowedValues(IValueList* list, const CValueIdArray& ids);
    void GetCompositeValues(CCompositeValueMap& out);
    IValueList* FindListByCharacteristic(int characteristicId);
    BOOL ApplyConstraints(IValueList* list);

    // ---- attachments ----
    void LoadAttachments(int valueId);
    BOOL LoadValueAttachments(int valueId, BOOL* sizeShown);
    void OpenAttachment(const CStringArray& triple, CString caption);
    void OnPdfButton();
    void OnCurveButton();
    void OnStandard1Button();
    void OnStandard2Button();
    void OnSizeButton();

    // ---- annotation ----
    void BuildDimensionText();
    void OnCopyToCurrent();
    void OnDimSetting();
    // The expansion of a rule with a name-to-text map (placeholders "<%name%>").
    static CString ExpandDimensionRule(const CString& rule, const CMapStringToString& names);

    // ---- state ----
    CMap<IValueList*, IValueList*, CParamItem*, CParamItem*> m_mapControls;   // control map
    CMap<IValueList*, IValueList*, int, int> m_mapChoices;                    // choice map
    CMap<IValueList*, IValueList*, int, int> m_mapRows;                       // row map (row-driven pages)
    CMap<IValueList*, IValueList*, CValueIdArray, const CValueIdArray&> m_mapPending;  // pending map
    CMap<IValueList*, IValueList*, BOOL, BOOL> m_mapDescFlags;                // description-flag map
    CArray<IValueList*> m_arrLists;                                           // lists in creation order

    // Members the page binds to its controls with data exchange.
    CString m_strDimText;        // annotation text (209)
    BOOL m_bShowDescription = FALSE;  // "标描述" (230)
    CString m_strName;           // product name (240)
    CString m_strDescription;    // description (305)
    CString m_strSizeNames;      // size names (372)
    CString m_strSizeValues;     // size values (371)

    // Attachment triples (resType, resCode, resRemote) of the five buttons.
    CStringArray m_arrPdfRes, m_arrCurveRes, m_arrStandard1Res, m_arrStandard2Res, m_arrSizeBtnRes;

private:
    // Statements, all through the product database.
    int Query(const CString& sql, CUIIValueTable& table);
    int QueryValues(const CString& sql, CStringArray* out);
    int QueryValue(const CString& sql, CString* out);
    int ValueQuery(int characteristicId, CUIIValueTable& table);
    CString RestoredRowSection() const;
    // The first list's selected value whose rule is not empty: its id and rule (user's first).
    BOOL FindValueRule(int* valueId, CString* rule);
    CString ProductRule();
    void ApplyAttachmentRow(const CString& position, const CString& descrip, const CString& type, const CString& code,
                            const CString& remote, BOOL onePdf, CMap<int, int, BOOL, BOOL>& marked, int thumbnail);
    void AdjustSizeValues();
    // The composite values of the current choices, read from the database.
    void ComputeCompositeValues(CCompositeValueMap& out);

    // One click's reads: while it lasts, the composite values of one state of the choices are
    // worked out once (propagation, attachments and annotation all ask for them).
    class ClickScope {
    public:
        explicit ClickScope(CConfiguratorEngine& engine) : m_engine(engine) {
            if (m_engine.m_clickDepth++ == 0) m_engine.m_compositeValid = false;
        }
        ~ClickScope() {
            if (--m_engine.m_clickDepth == 0) m_engine.m_compositeValid = false;
        }
        ClickScope(const ClickScope&) = delete;
        ClickScope& operator=(const ClickScope&) = delete;

    private:
        CConfiguratorEngine& m_engine;
    };
    int m_clickDepth = 0;
    bool m_compositeValid = false;
    std::vector<long long> m_compositeState;
    CCompositeValueMap m_compositeValues;

    IConfiguratorView* m_pView;
    IConfiguratorData* m_db;
    int m_nOfferItemId;
    std::function<void(const CString&)> m_observer;
};
