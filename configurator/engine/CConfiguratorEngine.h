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

// How a page's engine differs from the list page's. Every page runs the one engine; a page whose
// Part of the product works differently names the difference here instead of carrying its own
// copy of an operation. The defaults are the list page's.
struct CEnginePolicies {
    // Where a characteristic's current value is read: the choice map the clicks keep (list page),
    // or the first selected row of its control (pages whose controls show the choice themselves).
    enum class ChoiceSource { ChoiceMap, SelectedRow };
    ChoiceSource choiceSource = ChoiceSource::ChoiceMap;
    // A refill with an empty allowed set shows every value (list page) or none.
    bool emptyAllowedSetKeepsNone = false;
    // A list or combo box that a refill leaves without a value is disabled (enabled again when a
    // later refill gives it values), so nobody opens an empty drop-down.
    bool listWithoutValuesDisabled = false;
    // A refill shows again the choice and check marks the control had.
    bool refillRestoresChoice = true;
    // What a refill that leaves one row does with it. SelectRecordAndConstrain: the row is
    // selected and recorded in the row map, and its rules narrow the other lists at once; the row
    // map entry of a list the rules refill is then dropped before the refill, so that record stays.
    enum class LoneRow { Nothing, Select, ChooseAndPropagate, SelectRecordAndConstrain };
    LoneRow loneRow = LoneRow::Nothing;
    // A combination rule holds when every characteristic it names agrees (list page), or as soon
    // as any one does.
    bool compositeRuleOnAnyCondition = false;
    // A condition without rule rows, and a rule row whose values are gone, still give their
    // characteristic an (empty) allowed set.
    bool emptyRuleSetsCount = false;
    // The value attachments: those of the choices (list page), or of the value given and of the
    // rows the clicks remembered (row map).
    bool attachmentsFromRowMap = false;
    // The annotation text: codes or names by the description flags of the selected rows and
    // check marks (list page), or always the codes of the chosen (selected) rows.
    bool annotationFromChosenCodes = false;
    // Items are visited in the order their controls were made instead of the control map's.
    bool visitInCreationOrder = false;
    // The saved row of each list is shown when the list is bound.
    bool restoresSavedRows = true;
    // The settings section of the saved rows: "设备默认初始化参数" and the active offer item (list
    // page), each characteristic's id (a characteristic's row is shared by every page showing it),
    // or each item's owner (the product a list belongs to).
    enum class SavedRowSection { OfferItem, Characteristic, ItemOwner };
    SavedRowSection savedRowSection = SavedRowSection::OfferItem;

    // The row-driven pick (OnValueChanged of a list) of the pages that show several offer items:
    // a second pick of the recorded row runs the passes with no value, or only rebuilds the text;
    bool clearedPickRunsPasses = true;
    // the selection and composite passes run only when the picked value's own rules changed no
    // list, or always;
    bool passesOnlyWithoutOwnRules = true;
    // the composite pass leaves the lists that show a selected row as they are;
    bool compositePassKeepsSelectedLists = true;
    // Reselect shows the emptied size fields before refilling and loads the attachments again.
    bool reselectReloadsAttachments = false;

    // The attachments of the value given come from the page's own offer item and the rules'
    // implied values come before the recorded rows (the tabbed page's product and sub-products).
    bool impliedAttachmentsBeforeRows = false;
    // The widths added to the sizes: of the lists' choices (list page) or their recorded rows
    // (row map); multiple-choice lists add those of their checked values, or count with their
    // recorded row like the other lists.
    bool sizeWidthsFromRows = false;
    bool sizeWidthsFromChecks = true;
    // Loading the attachments also shows the active offer item's name and description.
    bool attachmentsShowProductHeader = false;
    // A "pdf" whose local file is missing opens its remote address in the page's document viewer
    // rather than with the desktop's program.
    bool remotePdfInViewer = false;
    // The rule editor offers the names of the sub-products that the page's own characteristic
    // names find as group codes, each name once.
    bool ruleEditorNamesFromSubProducts = false;
    // The caption of the message about an empty annotation text.
    CString emptyTextCaption = u"错误";

    // The dynamic page: controls laid out from table Control, choices held by the controls.
    static CEnginePolicies DynamicPage();
    // The PLC rack page: one tree node's lists at a time, picks remembered by row.
    static CEnginePolicies PlcRackPage();
    // The tabbed page: a product's sub-products, one tab each, the shown one active.
    static CEnginePolicies TabbedPage();
    // The match-table page: matching products in a picture rack, the selected one active.
    static CEnginePolicies MatchTablePage();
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
    void SetPolicies(const CEnginePolicies& policies) { m_policies = policies; }
    // Pages whose lists belong to several owners at once (the PLC page's tree nodes): from now
    // on only the lists whose item has this owner take part in the propagation and attachments.
    void SetActiveOwner(INT_PTR owner) {
        m_nActiveOwner = owner;
        m_bOwnerFilter = true;
    }
    bool IsActive(const CParamItem* item) const { return !m_bOwnerFilter || item->m_nOwner == m_nActiveOwner; }
    const CEnginePolicies& Policies() const { return m_policies; }
    // The page's own offer item where it differs from the active one (the tabbed page's product,
    // whose sub-products are active in turn); -1: the active one.
    void SetPageOfferItemId(int offerItemId) { m_nPageOfferItemId = offerItemId; }
    int GetPageOfferItemId() const { return m_nPageOfferItemId >= 0 ? m_nPageOfferItemId : m_nOfferItemId; }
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
    // The records of a characteristic statement's rows, each with its values for the offer item.
    CArray<CParamItem*> ItemsOfCharacteristicRows(const CString& sql, int offerItemId);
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
    void ToggleListChoice(IValueList* list);
    void ResetAllValueLists(BOOL keepChoices);
    void OnReselect();
    // Back button: the main window goes back from this page (nothing in the single-product window).
    void OnBack();

    // ---- flows of the pages whose controls hold the choice (see CEnginePolicies) ----
    // The dynamic page: after the choice of list's item changed, the rules of its first chosen
    // value narrow the other items, then the annotation text is built. A refill that leaves one
    // row chooses it and propagates it in turn; within one user action each list propagates
    // such a choice once, so rules that lead back to where they started end.
    void OnItemChoiceChanged(IValueList* list);
    // The PLC page: a pick in list (a second pick of the remembered row clears it), the
    // constraints of its value, the selection pass over the active product and its attachments.
    void OnRowPicked(IValueList* list);
    // The tabbed and match-table pages (row-driven picks, see CEnginePolicies): a click in a
    // list (single choice picks); a row of a multiple-choice list became selected (its check mark
    // flips once); the pick itself; Reselect, which refills every list from its own offer item.
    void OnRowListClick(IValueList* list);
    void OnParamListItemChanged(IValueList* list, int row);
    void OnValueChanged(IValueList* list);
    void OnReselectRows();
    // TRUE while the engine flips a check mark itself (the list's notice of it is no pick).
    BOOL IsChangingRows() const { return m_bChangingRows; }
    // The current value of a list as the policies read it; -1 when none.
    int CurrentValueOf(IValueList* list);
    // The lists in the order the policies visit them.
    CArray<IValueList*> ListsInVisitOrder();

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

    // ---- pages whose lists only carry check marks (the ETIM page) ----
    // Nothing propagates, loads or is built on such a page: a pick only marks values.
    // A row of a multiple-choice list became selected: its check mark turns over.
    void FlipCheckOnSelection(IValueList* list, int row);
    // Every check mark of every list cleared; rows and selections stay.
    void ClearAllChecks();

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
    CString RestoredRowSection(const CParamItem* item) const;
    // The first list's selected value whose rule is not empty: its id and rule (user's first).
    BOOL FindValueRule(int* valueId, CString* rule);
    // The user's rule of the active offer item, else the database's rule of offerItemId.
    CString ProductRule(int offerItemId);
    // Refills the first list of each characteristic of allowed and drops its recorded row.
    void RefillAllowedLists(const CAllowedValueMap& allowed);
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

    void SelectionPass();

    CEnginePolicies m_policies;
    // Lists whose lone row has propagated during the present user action, and how deep it is.
    CArray<IValueList*> m_arrPropagated;
    int m_nPropagationDepth = 0;
    int m_nPageOfferItemId = -1;
    // The offer item each list's values come from, where it is not the active one.
    CMap<IValueList*, IValueList*, int, int> m_mapListOffers;
    BOOL m_bChangingRows = FALSE;
    INT_PTR m_nActiveOwner = 0;
    bool m_bOwnerFilter = false;

    IConfiguratorView* m_pView;
    IConfiguratorData* m_db;
    int m_nOfferItemId;
    std::function<void(const CString&)> m_observer;
};
