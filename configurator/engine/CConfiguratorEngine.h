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
#include <optional>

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

// How a page that shows the lists of several offer items at once (tabbed page, match-table page)
// handles a pick: the current value of a characteristic is the row its list shows selected, each
// list remembers the row of the last pick in it (row map), a second pick of that row clears it,
// and a narrowed list stays narrowed until a later pick or Reselect refills it. The members name
// where the two pages differ.
struct CRowDrivenPolicy {
    // A second pick of the recorded row runs the passes with no value; otherwise it only rebuilds
    // the annotation text.
    BOOL clearedPickRunsPasses = TRUE;
    // The selection and composite passes run only when the picked value's own rules changed no
    // list; otherwise they always run.
    BOOL passesOnlyWithoutOwnRules = TRUE;
    // The composite pass leaves the lists that show a selected row as they are.
    BOOL compositePassKeepsSelectedLists = TRUE;
    // A refill that leaves one row records that row and applies its rules at once; the row map
    // entry of a list the rules refill is then dropped before the refill (so the recorded row
    // stays), otherwise after it.
    BOOL singleRowRefillRecordsIt = FALSE;
    // Reselect shows the emptied size fields before refilling and loads the attachments again.
    BOOL reselectReloadsAttachments = FALSE;

    static CRowDrivenPolicy TabbedPage() { return {}; }
    static CRowDrivenPolicy MatchTablePage() { return {FALSE, FALSE, FALSE, TRUE, TRUE}; }
};

// The settings section that keeps the row a list showed when its page closed.
enum class CRestoredRowSection {
    OfferItem,       // "设备默认初始化参数<active offer item>" (list page)
    Characteristic,  // "设备默认初始化参数<characteristic id>" (tabbed page: pages share a characteristic's row)
    ItemOwner,       // "设备默认初始化参数<the item's owner>" (match-table page: the list's product)
};

// Where the attachments and the annotation of a page differ from the list page's.
struct CPagePolicy {
    CRestoredRowSection restoredRows = CRestoredRowSection::OfferItem;
    // The picked value's attachments (of the page's own offer item) come right after the
    // product's, and the rules' implied values come before the values the lists show.
    BOOL attachPickedValue = FALSE;
    // Multiple-choice lists add the widths of their checked values to the sizes.
    BOOL sizeWidthsFromChecks = TRUE;
    // Loading the attachments also shows the active offer item's name and description.
    BOOL attachmentsShowProductHeader = FALSE;
    // A "pdf" whose local file is missing opens its remote address in the page's document viewer
    // rather than with the desktop's program.
    BOOL remotePdfInViewer = FALSE;
    // The rule editor offers the names of the sub-products found by the page's characteristic
    // names as group codes, each name once.
    BOOL ruleEditorNamesFromSubProducts = FALSE;
    // The caption of the message about an empty annotation text.
    CString emptyTextCaption = u"错误";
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
    // The page's own offer item where it differs from the active one (the tabbed page's product,
    // whose sub-products are active in turn); -1: the active one.
    void SetPageOfferItemId(int offerItemId) { m_nPageOfferItemId = offerItemId; }
    int GetPageOfferItemId() const { return m_nPageOfferItemId >= 0 ? m_nPageOfferItemId : m_nOfferItemId; }
    void SetPagePolicy(const CPagePolicy& policy) { m_page = policy; }
    const CPagePolicy& GetPagePolicy() const { return m_page; }
    // Picks follow the row-driven flow from now on (pages showing several offer items).
    void UseRowDrivenFlow(const CRowDrivenPolicy& policy) { m_rowFlow = policy; }
    BOOL IsRowDriven() const { return m_rowFlow.has_value(); }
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
    void ReadItemValues(CParamItem* item, int offerItemId);
    // The visible characteristics of another offer item (a sub-product, a matched product), each
    // with its values of that offer item; owner and read-only flag 0. The caller owns them.
    CArray<CParamItem*> ReadCharacteristicsOf(int offerItemId);
    // The offer item whose characteristicGroupCode is code; -1 when there is none.
    int FindSubProduct(const CString& code);
    // The decoded names of an offer item's visible characteristics, in order (the tabs of a
    // product made of sub-products).
    CStringArray ReadVisibleCharacteristicNames(int offerItemId);
    // The products of the match table of catalogue node folderId, in sequence order; ids naming
    // no offer item are left out.
    CArray<int> ReadMatchProducts(int folderId);
    // The rack picture of a matched product, the program directory put in; empty for none.
    CString ReadMatchPicture(int offerItemId);
    // Binds list to item: rows, restored row, control map. The page created the control.
    void CreateParamList(CParamItem* item, IValueList* list);
    // The same for a list of another offer item than the active one (Reselect refills it from that one).
    void CreateParamList(CParamItem* item, IValueList* list, int offerItemId);
    // Removes a list from every map and deletes its item (the page deletes its control).
    void RemoveParamList(IValueList* list);
    // The row each list shows, saved under "设备默认初始化参数<offer item id>"; then every
    // list is unbound and its item deleted.
    void SaveSelectedRows();

    void OnParamListClick(IValueList* list);
    // Row changes of a list: the list page acts on clicks only.
    void OnParamListItemChanged(IValueList* /*list*/) {}
    // Row-driven pages: row of a multiple-choice list became selected; its check mark flips once.
    void OnParamListItemChanged(IValueList* list, int row);
    // TRUE while the engine itself changes rows (its lists' change notices are then no picks).
    BOOL IsChangingRows() const { return m_bChangingRows; }
    // Row-driven pages: a pick in the list (its selected rows are the characteristic's value).
    void OnValueChanged(IValueList* list);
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
    int ValueQuery(int characteristicId, int offerItemId, CUIIValueTable& table);
    // The first list's selected value whose rule is not empty: its id and rule (user's first).
    BOOL FindValueRule(int* valueId, CString* rule);
    CString RestoredRowSection(const CParamItem* item) const;
    void RefillRowDriven(IValueList* list, const CValueIdArray& ids);
    void ReselectRowDriven();
    // The value id of the list's first selected row (row-driven) or its choice; -1 for none.
    int CurrentChoice(IValueList* list);
    // Refills the lists of allowed (the first list of each characteristic) and drops their rows.
    void RefillAllowedLists(const CAllowedValueMap& allowed);
    CString ProductRule(int offerItemId);
    void ApplyAttachmentRow(const CString& position, const CString& descrip, const CString& type, const CString& code,
                            const CString& remote, BOOL onePdf, CMap<int, int, BOOL, BOOL>& marked, int thumbnail);
    void AdjustSizeValues();

    IConfiguratorView* m_pView;
    IConfiguratorData* m_db;
    int m_nOfferItemId;
    int m_nPageOfferItemId = -1;
    CPagePolicy m_page;
    std::optional<CRowDrivenPolicy> m_rowFlow;
    // The offer item each list's values come from, where it is not the active one.
    CMap<IValueList*, IValueList*, int, int> m_mapListOffers;
    // Set while the engine itself selects, deselects or checks rows: the lists' notices of those
    // changes are no picks.
    BOOL m_bChangingRows = FALSE;
    std::function<void(const CString&)> m_observer;
};
