/*
 * Builds a configurator page at run time from the rows of table Control for one offer item.
 * OnInitDialog makes the engine first, loads the item's name, description and order template, then
 * turns each row, in CtrlOrder order, into a list, combo box, check box, radio button, edit,
 * button, picture or frame, and registers how it moves and stretches. Controls that carry a
 * characteristic get a CParamItem, wrapped in a CDynamicValueList that the page owns and hands to
 * the engine. Each click handler turns the control's state into Choose and then calls
 * OnItemChoiceChanged. While the page changes its own controls, the SettingRows guard keeps the
 * list-change handler quiet.
 */
#include "configurator/CDlgDynamicParam.h"

#include "common/Base64.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"
#include "platform/controls/CComboBox.h"
#include "platform/controls/CEdit.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/sys/CFileFind.h"
#include "res/resource.h"

#include <algorithm>

using configurator::ToInt;

IMPLEMENT_DYNAMIC(CDlgDynamicParam, CConfiguratorPage)

BEGIN_MESSAGE_MAP(CDlgDynamicParam, CConfiguratorPage)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_DYN_COPY_TO_CURRENT, OnCopyToCurrent)
    ON_BN_CLICKED(IDC_DYN_DIM_SETTING, OnDimSetting)
    ON_BN_CLICKED(IDC_DYN_PDF, OnPdfButton)
    ON_BN_CLICKED(IDC_DYN_CURVE, OnCurveButton)
    ON_BN_CLICKED(IDC_DYN_STANDARD1, OnStandard1Button)
    ON_BN_CLICKED(IDC_DYN_STANDARD2, OnStandard2Button)
    ON_BN_CLICKED(IDC_DYN_BACK, OnBack)
    ON_BN_CLICKED(IDC_DYN_PICTURE, OnNothing)
    ON_BN_CLICKED(IDC_DYN_SHOW_DESCRIPTION, OnNothing)
    ON_BN_CLICKED(IDC_DYN_RESELECT, OnReselect)
    ON_BN_CLICKED(IDC_DYN_ORDER_FORM, OnOrderFormClicked)
    ON_NOTIFY_RANGE(NM_CLICK, IDC_PARAM_LIST_FIRST, IDC_PARAM_MULTI_LIST_FIRST - 1, OnParamListClick)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_PARAM_MULTI_LIST_FIRST, IDC_PARAM_CONTROL_FIRST - 1, OnParamListItemChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PARAM_CONTROL_FIRST, IDC_PARAM_EDIT_FIRST - 1, OnParamButtonClicked)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_PARAM_COMBO_FIRST, IDC_PARAM_COMBO_FIRST + 99, OnParamComboSelChange)
END_MESSAGE_MAP()

namespace {

// Id ranges of the row controls: each range is what the message map hears.
constexpr int kSingleListEnd = IDC_PARAM_MULTI_LIST_FIRST, kMultiListEnd = IDC_PARAM_CONTROL_FIRST,
              kButtonEnd = IDC_PARAM_EDIT_FIRST, kEditEnd = IDC_PARAM_COMBO_FIRST, kComboEnd = IDC_PARAM_COMBO_FIRST + 100;
// Cells of table Control are texts from outside: rectangles and percentages are held to sizes a
// dialog can have, so that no sum overflows and no control is made inside out.
constexpr int kMaxExtent = 4000;

// Holds v within [lo, hi]. For example, Clamp(9000, -4000, 4000) gives 4000 and Clamp(-5, 0, 4000)
// gives 0.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// An empty path counts as missing without searching the file system.
bool FileExists(const CString& path) {
    if (path.IsEmpty()) return false;
    CFileFind finder;
    return finder.FindFile(path) != FALSE;
}

// This template has no size button and no size edits, so those ids stay 0.
const CPageControlIds kDynamicPageControls = [] {
    CPageControlIds ids;
    ids.standard2 = IDC_DYN_STANDARD2;
    ids.standard1 = IDC_DYN_STANDARD1;
    ids.pdf = IDC_DYN_PDF;
    ids.curve = IDC_DYN_CURVE;
    ids.picture = IDC_DYN_PICTURE;
    ids.back = IDC_DYN_BACK;
    ids.dimText = IDC_DYN_DIM_TEXT;
    ids.showDescription = IDC_DYN_SHOW_DESCRIPTION;
    ids.name = IDC_DYN_NAME;
    ids.description = IDC_DYN_DESCRIPTION;
    return ids;
}();

// Marks the page as changing its own controls for as long as it lives.
class SettingRows {
public:
    // Restores the previous value rather than false. A guard opened inside another guard, such as
    // a handler running during OnInitDialog, therefore leaves the outer one's flag set.
    explicit SettingRows(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~SettingRows() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

CDlgDynamicParam::CDlgDynamicParam(CWnd* pParent) : CConfiguratorPage(IDD_DYNAMIC_PARAM, pParent) {}

// Deletes the bitmaps that CreateParamPicture made; the static controls only displayed them and do
// not delete them.
CDlgDynamicParam::~CDlgDynamicParam() {
    for (HBITMAP b : m_pictures) ::DeleteObject(b);
}

int CDlgDynamicParam::Query(const CString& sql, CUIIValueTable& table) { return m_data.Query(sql, table); }

void CDlgDynamicParam::DoDataExchange(CDataExchange* pDX) {
    CConfiguratorPage::DoDataExchange(pDX);
    ExchangePageControls(pDX, kDynamicPageControls);
}

BOOL CDlgDynamicParam::OnInitDialog() {
    // The engine must exist before the first data exchange, because ExchangePageControls shows the
    // engine's texts.
    MakeEngine(m_nOfferItemId, CEnginePolicies::DynamicPage());
    CSizingDialog::OnInitDialog();
    // Held for the whole build, so the selections made while lists are filled are ignored by
    // OnParamListItemChanged.
    SettingRows setting(m_bSettingRows);
    EnableToolTips(TRUE);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);

    CString sql;
    sql.Format(u"SELECT name,Description,OrderTemplet FROM offerItem WHERE offerItemId = %d", m_nOfferItemId);
    CUIIValueTable header;
    // When the offer item has no row, the name and description stay as the engine made them and
    // the order template stays empty.
    if (Query(sql, header) > 0) {
        m_pEngine->m_strName = header.GetValueAt(0, 0);
        m_pEngine->m_strDescription = header.GetValueAt(0, 1);
        m_strOrderTemplate = header.GetValueAt(0, 2);
        UpdateData(FALSE);
    }
    // With no live owner window there is nothing to go back to, so the back button is hidden.
    if (!m_pOwnerWnd || !m_pOwnerWnd->GetSafeHwnd()) ShowControl(IDC_DYN_BACK, FALSE);
    m_pEngine->ApplyDisplayFlags();

    // Columns are read by name. CtrlOrder sets the creation order, which decides which id from
    // each range a control receives.
    sql.Format(u"select * from Control where OfferItemID = %d order by CtrlOrder", m_nOfferItemId);
    CUIIValueTable rows;
    Query(sql, rows);
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        RowRect place;
        // Example: x = -9999 becomes -4000 and cx = -5 becomes 0, so right is never left of left,
        // and the largest right edge, 8000, cannot overflow.
        const int x = Clamp(ToInt(rows.GetValue(r, u"x")), -kMaxExtent, kMaxExtent);
        const int y = Clamp(ToInt(rows.GetValue(r, u"y")), -kMaxExtent, kMaxExtent);
        const int cx = Clamp(ToInt(rows.GetValue(r, u"cx")), 0, kMaxExtent);
        const int cy = Clamp(ToInt(rows.GetValue(r, u"cy")), 0, kMaxExtent);
        place.rect = CRect(x, y, x + cx, y + cy);
        // The move and stretch values are held to percentages from 0 to 100.
        place.moveX = Clamp(ToInt(rows.GetValue(r, u"MoveSizeX")), 0, 100);
        place.moveY = Clamp(ToInt(rows.GetValue(r, u"MoveSizeY")), 0, 100);
        place.sizeX = Clamp(ToInt(rows.GetValue(r, u"StretchSizeX")), 0, 100);
        place.sizeY = Clamp(ToInt(rows.GetValue(r, u"StretchSizeY")), 0, 100);
        CWnd* control = CreateRowControl(rows, r, place);
        // Rows that make nothing (an unknown class, no id left, or a failed create) are skipped
        // and get no sizing entry.
        if (!control || !control->GetSafeHwnd()) continue;
        m_arrControls.push_back(control);
        SetControlMove(control, place.moveX, place.moveY);
        SetControlSize(control, place.sizeX, place.sizeY);
    }
    return TRUE;
}

// Returns the counter's current value and advances it. Once the counter reaches end it stays there
// and every later call returns 0, which callers treat as "no id".
UINT CDlgDynamicParam::NextId(int& counter, int end) {
    if (counter >= end) return 0;
    return static_cast<UINT>(counter++);
}

// The new item belongs to the caller until it is bound. The name is Base64-decoded and left empty
// when the characteristic has no row.
CParamItem* CDlgDynamicParam::MakeItem(const CString& className, int characteristicId, BOOL multiValued, BOOL readOnly) {
    auto* item = new CParamItem;
    item->m_strClassName = className;
    item->m_nCharacteristicId = characteristicId;
    item->m_bMultiValued = multiValued;
    item->m_bReadOnly = readOnly;
    CString sql;
    sql.Format(u"select characteristicName from Characteristic where characteristicId = %d", characteristicId);
    CUIIValueTable name;
    if (Query(sql, name) > 0) item->m_strCharacteristicName = Base64Decode(name.GetValueAt(0, 0).GetString());
    return item;
}

// Returns null when the value has no row. The value code is read only for radio buttons; edits and
// buttons leave it empty.
CParamValueItem* CDlgDynamicParam::ReadOneValue(int valueId, bool withCode) {
    CString sql;
    sql.Format(u"select characteristicValueName,valueCode from CharacteristicValue where characteristicValueId = %d", valueId);
    CUIIValueTable table;
    if (Query(sql, table) <= 0) return nullptr;
    auto* value = new CParamValueItem;
    value->m_nValueId = valueId;
    value->m_strValueName = table.GetValueAt(0, 0);
    if (withCode) value->m_strValueCode = table.GetValueAt(0, 1);
    return value;
}

// The wrapper goes into m_valueLists before the engine sees it, so FindValueList can find it from
// then on.
CDynamicValueList* CDlgDynamicParam::Bind(CDynamicValueList::Kind kind, CWnd* control, CParamItem* item) {
    m_valueLists.push_back(std::make_unique<CDynamicValueList>(kind, control, item));
    CDynamicValueList* list = m_valueLists.back().get();
    m_pEngine->CreateParamList(item, list);
    return list;
}

CWnd* CDlgDynamicParam::CreateRowControl(const CUIIValueTable& rows, int r, const RowRect& place) {
    // Kinds are compared exactly: any other text, in any other case, makes nothing.
    const CString className = rows.GetValue(r, u"ClassName");
    const int characteristicId = ToInt(rows.GetValue(r, u"characteristicId"));
    const BOOL multiValued = ToInt(rows.GetValue(r, u"multiValued")) != 0;
    const BOOL readOnly = ToInt(rows.GetValue(r, u"ReadOnly")) != 0;
    const int valueId = ToInt(rows.GetValue(r, u"characteristicValueId"));
    const CString caption = rows.GetValue(r, u"Caption");
    using Kind = CDynamicValueList::Kind;
    // Lists, combo boxes and check boxes get every value of the characteristic through the engine.
    // Radio buttons, edits and buttons carry only the single value named in the row.
    if (className == u"CListCtrl" || className == u"ComboBox" || className == u"CheckBox") {
        CParamItem* item = MakeItem(className, characteristicId, multiValued, readOnly);
        m_pEngine->ReadItemValues(item);
        if (className == u"CListCtrl") return CreateParamList(item, place.rect, valueId);
        if (className == u"ComboBox") return CreateParamCombo(item, place.rect, valueId);
        return CreateParamButtonKind(item, place.rect, Kind::Check, BS_AUTOCHECKBOX, valueId, false);
    }
    if (className == u"RadioButton") {
        CParamItem* item = MakeItem(className, characteristicId, multiValued, readOnly);
        if (CParamValueItem* value = ReadOneValue(valueId, true)) item->m_arrValues.Add(value);
        // Only a Style of exactly "WS_GROUP" starts a new radio group.
        return CreateParamButtonKind(item, place.rect, Kind::Radio, BS_AUTORADIOBUTTON, valueId,
                                     rows.GetValue(r, u"Style") == u"WS_GROUP");
    }
    if (className == u"EditBox" || className == u"Button") {
        // Edits and buttons are always single-valued, whatever the row says.
        CParamItem* item = MakeItem(className, characteristicId, FALSE, readOnly);
        if (CParamValueItem* value = ReadOneValue(valueId, false)) item->m_arrValues.Add(value);
        if (className == u"Button") return CreateParamButtonKind(item, place.rect, Kind::Button, BS_DEFPUSHBUTTON, valueId, false);
        return CreateParamButtonKind(item, place.rect, Kind::Edit, WS_BORDER | ES_AUTOHSCROLL | ES_CENTER, valueId, false);
    }
    // Pictures and frames make no item and no value list, so clicks on them find nothing in the
    // handlers.
    if (className == u"Picture") return CreateParamPicture(place.rect, ToInt(rows.GetValue(r, u"resId")));
    if (className == u"GroupBox") return CreateParamFrame(place.rect, u"Button", BS_GROUPBOX, caption);
    if (className == u"StaticText") return CreateParamFrame(place.rect, u"Static", SS_CENTER, caption);
    return nullptr;
}

CWnd* CDlgDynamicParam::CreateParamList(CParamItem* item, const CRect& rc, int initialValue) {
    // Multi-valued lists take ids from the range that LVN_ITEMCHANGED is heard on, and
    // single-choice lists from the range NM_CLICK is heard on.
    const UINT id = item->m_bMultiValued ? NextId(m_nNextMultiList, kMultiListEnd) : NextId(m_nNextSingleList, kSingleListEnd);
    if (!id) {
        // The item was never handed to the engine, so the page deletes it here.
        delete item;
        return nullptr;
    }
    auto list = std::make_unique<CToolTipListCtrl>();
    list->m_bReadOnly = item->m_bReadOnly;
    if (!list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED, rc,
                      this, id)) {
        delete item;
        return nullptr;
    }
    // Only multi-valued lists show check boxes.
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | (item->m_bMultiValued ? LVS_EX_CHECKBOXES : 0));
    if (CFont* font = ListFont()) list->SetFont(font, TRUE);
    list->SetToolTipCtrl(&m_toolTip);
    if (m_toolTip.GetSafeHwnd()) m_toolTip.AddTool(list.get(), u"");
    CRect client;
    list->GetClientRect(&client);
    // One column, headed by the characteristic name and as wide as the client area.
    list->InsertColumn(0, item->m_strCharacteristicName, LVCFMT_LEFT, client.Width());
    CWnd* control = list.get();
    // The page owns the control from here on; the raw pointer is taken before the move because
    // list is empty afterwards.
    m_ownedControls.push_back(std::move(list));
    CDynamicValueList* values = Bind(CDynamicValueList::Kind::List, control, item);
    // Selects each row whose value id equals initialValue; when none match, no row starts
    // selected.
    for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
        if (item->m_arrValues[i]->m_nValueId == initialValue) values->SelectRow(i);
    return control;
}

CWnd* CDlgDynamicParam::CreateParamCombo(CParamItem* item, const CRect& rc, int initialValue) {
    const UINT id = NextId(m_nNextCombo, kComboEnd);
    auto combo = std::make_unique<CComboBox>();
    // The id is tested after make_unique, so on failure the empty combo box is freed when the
    // function returns.
    if (!id || !combo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, rc, this, id)) {
        delete item;
        return nullptr;
    }
    combo->SetFont(GetFont());
    CWnd* control = combo.get();
    m_ownedControls.push_back(std::move(combo));
    CDynamicValueList* values = Bind(CDynamicValueList::Kind::Combo, control, item);
    for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
        if (item->m_arrValues[i]->m_nValueId == initialValue) values->SelectRow(i);
    return control;
}

CWnd* CDlgDynamicParam::CreateParamButtonKind(CParamItem* item, const CRect& rc, CDynamicValueList::Kind kind, DWORD style, int valueId,
                                              bool group) {
    using Kind = CDynamicValueList::Kind;
    // Edits take ids from their own range, which no handler in the message map hears. Check boxes,
    // radio buttons and buttons share the button range with pictures and frames.
    const UINT id = kind == Kind::Edit ? NextId(m_nNextEdit, kEditEnd) : NextId(m_nNextButton, kButtonEnd);
    std::unique_ptr<CWnd> control;
    BOOL made = FALSE;
    // The control's text is the name of the first value, or empty when the item has none.
    const CString text = item->m_arrValues.GetSize() ? item->m_arrValues[0]->m_strValueName : CString();
    if (id && kind == Kind::Edit) {
        auto edit = std::make_unique<CEdit>();
        made = edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rc, this, id);
        control = std::move(edit);
    } else if (id) {
        auto button = std::make_unique<CButton>();
        made = button->Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style | (group ? WS_GROUP : 0), rc, this, id);
        control = std::move(button);
    }
    // made stays FALSE when no id was left, so that case also deletes the item.
    if (!made) {
        delete item;
        return nullptr;
    }
    control->SetFont(GetFont());
    control->SetWindowText(text);
    CWnd* window = control.get();
    m_ownedControls.push_back(std::move(control));
    CDynamicValueList* values = Bind(kind, window, item);
    // A check box starts on the value named in the row, and ShowChoice sets the box to match. A
    // radio button starts with nothing chosen, and an edit or button chooses its single row.
    if (kind == Kind::Check) {
        for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
            if (item->m_arrValues[i]->m_nValueId == valueId) values->SelectRow(i);
        values->ShowChoice();
    } else if (kind != Kind::Radio && values->GetRowCount() > 0) {
        values->SelectRow(0);  // an edit box or a button is its one value
    }
    return window;
}

// The picture file scaled into a size x size square on white; null when it cannot be read.
static HBITMAP MakeSquarePicture(const CString& path, int size) {
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(path));
    if (!image || image->GetWidth() == 0 || size <= 0) return nullptr;
    Gdiplus::Bitmap canvas(size, size, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&canvas);
    graphics.DrawImage(image.get(), 0, 0, size, size);
    HBITMAP bitmap = nullptr;
    canvas.GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap);
    return bitmap;
}

void CDlgDynamicParam::SetProductPicture(const CString& path, int size) {
    HBITMAP bitmap = MakeSquarePicture(path, size);
    // The bitmap the control showed before is deleted. A failed load passes null, which clears the
    // picture.
    HBITMAP old = m_staticPicture.SetBitmap(bitmap);
    if (old) ::DeleteObject(old);
}

CWnd* CDlgDynamicParam::CreateParamPicture(const CRect& rc, int resId) {
    const UINT id = NextId(m_nNextButton, kButtonEnd);
    auto picture = std::make_unique<CStatic>();
    // No item exists, so a missing id or a failed create only returns null.
    if (!id || !picture->Create(u"", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_NOTIFY | SS_BITMAP, rc, this, id)) return nullptr;
    CString sql;
    sql.Format(u"select resCode from Resource where resId = %d", resId);
    CUIIValueTable table;
    Query(sql, table);
    // Takes the first resCode returned, with the install path filled into it.
    const CString path = ReplaceInstallPath(table.GetValueAt(0, 0));
    // A picture that is missing or cannot be read leaves the frame empty, without a message.
    if (FileExists(path) && rc.Width() > 0 && rc.Height() > 0) {
        std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(path));
        if (image && image->GetWidth() > 0) {
            // The bitmap is exactly the frame's size, with the image stretched to fit.
            Gdiplus::Bitmap canvas(rc.Width(), rc.Height(), Gdiplus::PixelFormat32bppARGB);
            Gdiplus::Graphics graphics(&canvas);
            graphics.DrawImage(image.get(), 0, 0, rc.Width(), rc.Height());
            HBITMAP bitmap = nullptr;
            canvas.GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap);
            if (bitmap) {
                // Kept in m_pictures so that the destructor can delete it.
                m_pictures.push_back(bitmap);
                picture->SetBitmap(bitmap);
            }
        }
    }
    CWnd* window = picture.get();
    m_ownedControls.push_back(std::move(picture));
    return window;
}

// "Button" makes a group box and any other class makes a static text. Neither becomes a value
// list.
CWnd* CDlgDynamicParam::CreateParamFrame(const CRect& rc, const CString& className, DWORD style, const CString& caption) {
    const UINT id = NextId(m_nNextButton, kButtonEnd);
    if (!id) return nullptr;
    std::unique_ptr<CWnd> control;
    BOOL made = FALSE;
    if (className == u"Button") {
        auto box = std::make_unique<CButton>();
        made = box->Create(caption, WS_CHILD | WS_VISIBLE | style, rc, this, id);
        control = std::move(box);
    } else {
        auto text = std::make_unique<CStatic>();
        made = text->Create(caption, WS_CHILD | WS_VISIBLE | style, rc, this, id);
        control = std::move(text);
    }
    if (!made) return nullptr;
    control->SetFont(GetFont());
    CWnd* window = control.get();
    m_ownedControls.push_back(std::move(control));
    return window;
}

// Searches this page's m_valueLists by the live control id, not the base page's lists.
CDynamicValueList* CDlgDynamicParam::FindValueList(UINT id) {
    for (auto& v : m_valueLists)
        if (v->GetControl() && v->GetControl()->GetSafeHwnd() && v->GetControl()->GetDlgCtrlID() == static_cast<int>(id)) return v.get();
    return nullptr;
}

// m_mapRows remembers the last chosen row of each list. Example: clicking row 2 chooses it,
// clicking row 2 again clears the choice, and clicking row 3 then chooses row 3. A click that
// selects no row (row -1) chooses nothing.
void CDlgDynamicParam::OnParamListClick(UINT id, NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CDynamicValueList* values = FindValueList(id);
    if (!values) return;
    values->GetControl()->SetFocus();
    // The check marks of multi-valued lists are left to OnParamListItemChanged.
    if (values->GetItem()->m_bMultiValued) return;
    SettingRows setting(m_bSettingRows);
    auto* list = static_cast<CListCtrl*>(values->GetControl());
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    CParamValueItem* chosen = nullptr;
    if (row >= 0) {
        int remembered = -1;
        CConfiguratorEngine& e = *m_pEngine;
        if (e.m_mapRows.Lookup(values, remembered) && remembered == row) {
            // The chosen row clicked again: the choice goes.
            e.m_mapRows.RemoveKey(values);
        } else {
            e.m_mapRows.SetAt(values, row);
            chosen = reinterpret_cast<CParamValueItem*>(list->GetItemData(row));
        }
    }
    values->Choose(chosen);
    m_pEngine->OnItemChoiceChanged(values);
}

void CDlgDynamicParam::OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    // Ignores changes the page makes itself, including the SetCheck below.
    if (m_bSettingRows) return;
    // Only rows that have just become selected count. A mark turning over on the selected row is
    // dropped, which stops the toggle from undoing itself.
    const NMLISTVIEW* change = NewlySelectedRow(pNMHDR);
    if (!change) return;
    CDynamicValueList* values = FindValueList(id);
    if (!values) return;
    values->GetControl()->SetFocus();
    SettingRows setting(m_bSettingRows);
    auto* list = static_cast<CListCtrl*>(values->GetControl());
    const int row = change->iItem;
    if (row < 0 || row >= list->GetItemCount()) return;
    // Selecting a row turns its mark over, so an unchecked row becomes checked. Choose gets the
    // row's value whichever way the mark now stands.
    list->SetCheck(row, !list->GetCheck(row));
    values->Choose(reinterpret_cast<CParamValueItem*>(list->GetItemData(row)));
    m_pEngine->OnItemChoiceChanged(values);
}

void CDlgDynamicParam::OnParamButtonClicked(UINT id) {
    CDynamicValueList* values = FindValueList(id);
    if (!values) return;
    values->GetControl()->SetFocus();
    SettingRows setting(m_bSettingRows);
    CParamItem* item = values->GetItem();
    using Kind = CDynamicValueList::Kind;
    // Buttons and edits skip the choice step and only reach the engine notification below.
    if (values->GetKind() == Kind::Check) {
        // Alternates between the first two values; with one value, between it and none.
        const CParamValueItem* chosen = item->m_arrChosenValues.GetSize() ? item->m_arrChosenValues[0] : nullptr;
        const int count = static_cast<int>(item->m_arrValues.GetSize());
        CParamValueItem* next = nullptr;
        // Example with values A and B: if A is chosen the next is B, and if B or nothing is chosen
        // the next is A. With only A, A and nothing alternate; with no values, nothing is chosen.
        if (count >= 2) next = chosen == item->m_arrValues[0] ? item->m_arrValues[1] : item->m_arrValues[0];
        else if (count == 1 && chosen != item->m_arrValues[0]) next = item->m_arrValues[0];
        values->Choose(next);
    } else if (values->GetKind() == Kind::Radio) {
        // BS_AUTORADIOBUTTON has already set the check state, so the handler reads it instead of
        // setting it.
        const bool checked = static_cast<CButton*>(values->GetControl())->GetCheck() == BST_CHECKED;
        values->Choose(checked && values->GetRowCount() > 0 ? values->GetRowValue(0) : nullptr);
        // Clears every other value list of the same characteristic, so radio buttons sharing a
        // characteristic hold a single choice.
        for (auto& other : m_valueLists)
            if (other.get() != values && other->GetItem()->m_nCharacteristicId == item->m_nCharacteristicId) other->Choose(nullptr);
    }
    m_pEngine->OnItemChoiceChanged(values);
}

void CDlgDynamicParam::OnParamComboSelChange(UINT id) {
    CDynamicValueList* values = FindValueList(id);
    if (!values) return;
    values->GetControl()->SetFocus();
    SettingRows setting(m_bSettingRows);
    auto* combo = static_cast<CComboBox*>(values->GetControl());
    const int entry = combo->GetCurSel();
    // CB_ERR means no entry is selected, so nothing is chosen; otherwise the entry's data is taken
    // as its value.
    values->Choose(entry == CB_ERR ? nullptr : reinterpret_cast<CParamValueItem*>(combo->GetItemData(entry)));
    m_pEngine->OnItemChoiceChanged(values);
}

void CDlgDynamicParam::OnDestroy() {
    // Nothing is saved: this page's choices live only while it is open.
    m_pEngine.reset();
    // Deletes the product picture set by SetProductPicture; the row pictures in m_pictures wait
    // for the destructor.
    if (HBITMAP old = m_staticPicture.GetSafeHwnd() ? m_staticPicture.SetBitmap(nullptr) : nullptr) ::DeleteObject(old);
    // The windows are destroyed before the objects that own them are freed.
    for (auto& control : m_ownedControls)
        if (control->GetSafeHwnd()) control->DestroyWindow();
    m_valueLists.clear();
    m_ownedControls.clear();
    m_arrControls.clear();
    // The base runs last and lets go of its own lists, fonts and link record.
    CConfiguratorPage::OnDestroy();
}

void CDlgDynamicParam::OnSize(UINT nType, int cx, int cy) {
    // A zero width or height, such as when the window is minimised, is not laid out.
    if (cx > 0 && cy > 0) CSizingDialog::OnSize(nType, cx, cy);
}
