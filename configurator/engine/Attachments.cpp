// Attachments: the product's and the chosen values' documents, pictures, sizes and description,
// shown on the page's buttons and fields and opened by the buttons.
#include "configurator/engine/CConfiguratorEngine.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "common/StringHelpers.h"
#include "configurator/engine/EngineHelpers.h"
#include "data/CUIIValueTable.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/Shell.h"
#include "platform/win/WinDefs.h"

#include <vector>

using namespace configurator;

namespace {

// Separator of the size names and values, as in "L×W×H".
const char16_t kTimes[] = u"×";

// Captions are compared exactly, trailing spaces included; a button with one of them is filled but
// marked hidden.
bool IsReservedCaption(const CString& caption) {
    return caption == u"控制原理图" || caption == u"接点图" || caption == u"TerminalPad  " || caption == u"Schematic ";
}

// An empty path counts as missing, without a file search.
bool FileExists(const CString& path) {
    if (path.IsEmpty()) return false;
    CFileFind finder;
    return finder.FindFile(path) != FALSE;
}

// Where an attachment goes: positions that name the same place (Chinese and English, any case
// of "PDF") share one target; -1 for a position that goes nowhere.
int PositionTarget(const CString& position) {
    if (position == u"产品图片" || position == u"ProductPic") return IDC_PRODUCT_PICTURE;
    if (position == u"脱扣曲线" || position == u"Curve") return IDC_CURVE_BUTTON;
    if (position.CompareNoCase(u"PDF") == 0) return IDC_PDF_BUTTON;
    if (position == u"备用1" || position == u"Standard1") return IDC_STANDARD1_BUTTON;
    if (position == u"备用2" || position == u"Standard2") return IDC_STANDARD2_BUTTON;
    if (position == u"尺寸" || position == u"Size") return IDC_SIZE_VALUES;
    if (position == u"描述" || position == u"Desc") return IDC_DESCRIPTION;
    if (position == u"尺寸按钮" || position == u"SizeBtn") return IDC_SIZE_BUTTON;
    return -1;
}

// One attachment row, its fields in the order of the queries' columns.
struct AttachmentRow {
    CString position, descrip, type, code, remote;
};

}  // namespace

// Applies one attachment row: the button or field its position names gets the caption, the file
// triple or the text. marked records, for each button and size field, whether LoadAttachments
// should show it. A row with an unknown position does nothing.
void CConfiguratorEngine::ApplyAttachmentRow(const CString& position, const CString& descrip, const CString& type,
                                             const CString& code, const CString& remote, BOOL onePdf,
                                             CMap<int, int, BOOL, BOOL>& marked, int thumbnail) {
    // The triple is what the button's handler later hands to OpenAttachment. A kept triple (one
    // PDF for the page) stays as it was and its button is always shown; otherwise the button shows
    // unless its caption is reserved.
    auto button = [&](int id, CStringArray& triple, bool keepTriple) {
        m_pView->SetControlText(id, descrip);
        if (!keepTriple) {
            triple.RemoveAll();
            triple.Add(type);
            triple.Add(code);
            triple.Add(remote);
        }
        marked.SetAt(id, keepTriple || !IsReservedCaption(descrip));
    };
    // The picture changes only when its file is found, but the tooltip is set from every such row.
    if (position == u"产品图片" || position == u"ProductPic") {
        const CString path = ReplaceInstallPath(code);
        if (FileExists(path)) m_pView->SetProductPicture(path, thumbnail);
        m_pView->SetPictureToolTip(descrip);
    } else if (position == u"脱扣曲线" || position == u"Curve") {
        button(IDC_CURVE_BUTTON, m_arrCurveRes, false);
    } else if (position.CompareNoCase(u"PDF") == 0) {
        button(IDC_PDF_BUTTON, m_arrPdfRes, onePdf != FALSE);
    } else if (position == u"备用1" || position == u"Standard1") {
        button(IDC_STANDARD1_BUTTON, m_arrStandard1Res, false);
    } else if (position == u"备用2" || position == u"Standard2") {
        button(IDC_STANDARD2_BUTTON, m_arrStandard2Res, false);
    } else if (position == u"尺寸" || position == u"Size") {
        // Size names and values come in the type and code columns, for example type "L×W" and code
        // "100×50".
        m_strSizeNames = type;
        m_strSizeValues = code;
        marked.SetAt(IDC_SIZE_NAMES, TRUE);
        marked.SetAt(IDC_SIZE_VALUES, TRUE);
    } else if (position == u"描述" || position == u"Desc") {
        // A row with a code shows its own Descrip; a row without one shows the offer item's
        // description from the catalogue.
        if (!code.IsEmpty()) {
            m_strDescription = descrip;
        } else {
            CString sql;
            sql.Format(u"SELECT [Description] FROM offerItem WHERE offerItemId = %d", m_nOfferItemId);
            CString description;
            QueryValue(sql, &description);
            m_strDescription = description;
        }
    } else if (position == u"尺寸按钮" || position == u"SizeBtn") {
        button(IDC_SIZE_BUTTON, m_arrSizeBtnRes, false);
    }
}

// Collects the attachment rows of the product and of the chosen values in a fixed order. It
// applies them from the last back so that later rows win each target, then shows or hides the
// buttons and size fields by what was applied.
void CConfiguratorEngine::LoadAttachments(int valueId) {
    m_strSizeNames.Empty();
    m_strSizeValues.Empty();
    if (m_policies.attachmentsShowProductHeader) {
        CString sql;
        sql.Format(u"SELECT [name],[Description] FROM offerItem WHERE offerItemId = %d", m_nOfferItemId);
        CStringArray cells;
        QueryValues(sql, &cells);
        // The name and description change only when the query returns a row; a missing description
        // becomes empty.
        if (cells.GetSize() >= 1) {
            m_strName = cells[0];
            m_strDescription = cells.GetSize() >= 2 ? cells[1] : CString();
        }
    }
    std::vector<AttachmentRow> rows;
    auto collect = [&](const CString& sql) {
        CUIIValueTable table;
        Query(sql, table);
        for (int r = 0; r < table.GetRowCount(); ++r)
            rows.push_back({table.GetValueAt(r, 0), table.GetValueAt(r, 1), table.GetValueAt(r, 2), table.GetValueAt(r, 3),
                            table.GetValueAt(r, 4)});
    };
    auto valueQuery = [this](int valueId, int offerItemId) {
        CString sql;
        sql.Format(u"select a.[Position],a.Descrip,b.resType,b.resCode,b.resRemote \t\t\t\t\t\tfrom CharacteristicValueAttachment as a,Resource as b \t\t\t\t\t\twhere a.offerItemId = %d and a.characteristicValueId = %d and a.resId = b.resId",
                   offerItemId, valueId);
        return sql;
    };
    CString sql;
    sql.Format(u"select a.[Position],a.[Descrip],b.resType,b.resCode,b.resRemote \t\t\t\t   from ItemAttachment as a,Resource as b \t\t\t\t   where a.offerItemId=%d and a.resId=b.resId",
               GetPageOfferItemId());
    // The product's rows come first, so any value's row for the same target, collected later,
    // overrides them.
    collect(sql);
    auto impliedValues = [&] {
        CCompositeValueMap composites;
        GetCompositeValues(composites);
        POSITION pos = composites.GetStartPosition();
        while (pos) {
            int characteristic = 0, value = 0;
            composites.GetNextAssoc(pos, characteristic, value);
            collect(valueQuery(value, m_nOfferItemId));
        }
    };
    if (m_policies.attachmentsFromRowMap) {
        // With the row map, the page's value valueId (if any) comes before the rows' values, and
        // the values held by each list's current row come last.
        if (valueId != -1) collect(valueQuery(valueId, GetPageOfferItemId()));
        if (m_policies.impliedAttachmentsBeforeRows) impliedValues();
        const CArray<IValueList*> lists = ListsInVisitOrder();
        for (int i = 0; i < lists.GetSize(); ++i) {
            int row = -1;
            if (!m_mapRows.Lookup(lists[i], row)) continue;
            // The row may have gone with a refill: only a row that still has its value counts.
            if (const CParamValueItem* value = lists[i]->GetRowValue(row)) collect(valueQuery(value->m_nValueId, m_nOfferItemId));
        }
    } else {
        // Otherwise each list's remembered choice counts, in the map's own order; a list with no
        // choice (-1) adds nothing.
        POSITION pos = m_mapChoices.GetStartPosition();
        while (pos) {
            IValueList* list = nullptr;
            int value = -1;
            m_mapChoices.GetNextAssoc(pos, list, value);
            if (value != -1) collect(valueQuery(value, m_nOfferItemId));
        }
    }
    // The implied values are collected exactly once: here, unless they were already taken before
    // the rows.
    if (!m_policies.attachmentsFromRowMap || !m_policies.impliedAttachmentsBeforeRows) impliedValues();

    const BOOL onePdf = CIniFile::GetInt(u"common", u"OnePDF", 0, g_strUserIni);
    CMap<int, int, BOOL, BOOL> marked;
    CValueIdArray used;
    // From the last row back: a value's attachment overrides the product's in its place, also
    // when the two name the place differently ("PDF" and "pdf", "Curve" and "脱扣曲线").
    for (size_t i = rows.size(); i-- > 0;) {
        const AttachmentRow& row = rows[i];
        const int target = PositionTarget(row.position);
        if (target < 0 || ContainsId(used, target)) continue;
        used.Add(target);
        ApplyAttachmentRow(row.position, row.descrip, row.type, row.code, row.remote, onePdf, marked, 90);
    }
    // Chosen values widen the sizes only when a size row was applied.
    if (!m_strSizeValues.IsEmpty()) AdjustSizeValues();
    // Every button and size field not marked is hidden, including one shown by an earlier load;
    // the picture and the description are left alone.
    for (int id : {IDC_STANDARD2_BUTTON, IDC_STANDARD1_BUTTON, IDC_PDF_BUTTON, IDC_CURVE_BUTTON, IDC_SIZE_BUTTON, IDC_SIZE_NAMES,
                   IDC_SIZE_VALUES}) {
        BOOL show = FALSE;
        marked.Lookup(id, show);
        m_pView->ShowControl(id, show);
    }
    if (m_policies.attachmentsShowProductHeader) m_pView->ExchangeData(FALSE);
}

// Adds each chosen value's AttachWidth, written "name=amount", to the size value of that name:
// names "L×W", values "100×50" and a width "W=10" give "100×60".
void CConfiguratorEngine::AdjustSizeValues() {
    CStringArray widths;
    auto addWidth = [&](int valueId) {
        CString sql;
        sql.Format(u"select AttachWidth from CharacteristicValue where characteristicValueId = %d", valueId);
        CString width;
        QueryValue(sql, &width);
        if (!width.IsEmpty()) widths.Add(width);
    };
    POSITION pos = m_mapControls.GetStartPosition();
    while (pos) {
        IValueList* list = nullptr;
        CParamItem* item = nullptr;
        m_mapControls.GetNextAssoc(pos, list, item);
        // Which values count depends on the policies: every checked value of a multi-valued list,
        // the current row's value, or a single-valued list's remembered choice. A multi-valued
        // list with neither the check policy nor the row policy adds nothing.
        if (item->m_bMultiValued && m_policies.sizeWidthsFromChecks) {
            CValueIdArray checked;
            RememberChecks(list, checked);
            for (int i = 0; i < checked.GetSize(); ++i) addWidth(checked[i]);
        } else if (m_policies.sizeWidthsFromRows) {
            int row = -1;
            if (m_mapRows.Lookup(list, row))
                if (const CParamValueItem* value = list->GetRowValue(row)) addWidth(value->m_nValueId);
        } else if (!item->m_bMultiValued) {
            int choice = -1;
            if (m_mapChoices.Lookup(list, choice)) addWidth(choice);
        }
    }
    CStringArray names, values;
    SplitString(&names, m_strSizeNames, kTimes);
    SplitString(&values, m_strSizeValues, kTimes);
    for (int w = 0; w < widths.GetSize(); ++w) {
        CStringArray parts;
        SplitString(&parts, widths[w], u"=");
        // A width that is not exactly two parts, or whose name has no matching value, is ignored.
        if (parts.GetSize() != 2) continue;
        const int i = FindStringInArray(names, parts[0], TRUE);
        if (i < 0 || i >= values.GetSize()) continue;
        values[i].Format(u"%d", ToInt(values[i]) + ToInt(parts[1]));
    }
    CString joined;
    // The values are rejoined with the separator, and the trailing one is stripped.
    for (int i = 0; i < values.GetSize(); ++i) joined += values[i] + kTimes;
    StripTrailing(joined, kTimes, FALSE);
    m_strSizeValues = joined;
    m_pView->ExchangeData(FALSE);
}

// Applies a value's attachments at once as it is chosen; each row shows its controls and never
// hides any. FALSE when the value has no rows. The columns are one place further along than in
// LoadAttachments because resId comes first.
BOOL CConfiguratorEngine::LoadValueAttachments(int valueId, BOOL* sizeShown) {
    CString sql;
    sql.Format(u"select a.resId,a.[Position],a.Descrip,b.resType,b.resCode,b.resRemote \t\t\t\t\tfrom CharacteristicValueAttachment as a,Resource as b \t\t\t\t\twhere a.offerItemId = %d and a.characteristicValueId = %d and a.resId = b.resId",
               m_nOfferItemId, valueId);
    CUIIValueTable table;
    if (Query(sql, table) <= 0) return FALSE;
    const BOOL onePdf = CIniFile::GetInt(u"common", u"OnePDF", 0, g_strUserIni);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const CString position = table.GetValueAt(r, 1);
        const CString descrip = table.GetValueAt(r, 2);
        // Each row acts at once; a "PDF" row does nothing when one PDF serves the whole page.
        if (position.CompareNoCase(u"PDF") == 0 && onePdf) continue;
        // A fresh map per row, so only the controls of this row are shown.
        CMap<int, int, BOOL, BOOL> marked;
        ApplyAttachmentRow(position, descrip, table.GetValueAt(r, 3), table.GetValueAt(r, 4), table.GetValueAt(r, 5), FALSE,
                           marked, 100);
        POSITION pos = marked.GetStartPosition();
        while (pos) {
            int id = 0;
            BOOL show = FALSE;
            marked.GetNextAssoc(pos, id, show);
            // The size button hides for a reserved caption; the other buttons show at once.
            m_pView->ShowControl(id, id == IDC_SIZE_BUTTON ? show : TRUE);
            // sizeShown tells the caller that a size row was applied; it is never reset to FALSE
            // here.
            if ((id == IDC_SIZE_NAMES || id == IDC_SIZE_VALUES) && sizeShown) *sizeShown = TRUE;
        }
    }
    return TRUE;
}

// Opens the file of a button's triple (type, code, remote) according to its type; a button never
// filled has no triple and does nothing.
void CConfiguratorEngine::OpenAttachment(const CStringArray& triple, CString caption) {
    if (triple.GetSize() != 3) return;
    CString type = triple[0];
    // The code is the local path or, for "link", the folder id; install placeholders are replaced
    // first.
    CString code = ReplaceInstallPath(triple[1]);
    const CString remote = triple[2];
    type.MakeLower();
    // The remote address is used when the local file is missing.
    auto localOrRemote = [&] {
        if (!FileExists(code)) code = remote;
    };
    // Under this policy, a PDF without a local file goes to the popup viewer; with a local file it
    // goes on to the desktop program below.
    if (type == u"pdf" && m_policies.remotePdfInViewer && !FileExists(code)) {
        m_pView->OpenHtmlViewer(remote, caption);
        return;
    }
    if (type == u"html" || type == u"htm") {
        localOrRemote();
        m_pView->OpenHtmlViewer(code, caption);
    } else if (type == u"jpg" || type == u"png") {
        localOrRemote();
        m_pView->OpenPictureViewer(code, caption);
    } else if (type == u"dwg") {
        localOrRemote();  // drawings open in the user's CAD program, not here
    } else if (type == u"link") {
        if (!m_pView->HasMainWindow()) return;
        CString sql;
        // The folder row the link names; if there is no row, nothing opens.
        sql.Format(u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder WHERE Id=%d", ToInt(code));
        CUIIValueTable table;
        if (Query(sql, table) <= 0) return;
        CLinkTarget target;
        target.id = ToInt(table.GetValueAt(0, 0));
        target.parentId = ToInt(table.GetValueAt(0, 1));
        target.type = ToInt(table.GetValueAt(0, 2));
        target.image = ReplaceFolderPlaceholders(table.GetValueAt(0, 3));
        target.link = table.GetValueAt(0, 4);
        target.url = ReplaceFolderPlaceholders(table.GetValueAt(0, 5));
        target.folderName = table.GetValueAt(0, 6);
        target.isNew = ToInt(table.GetValueAt(0, 7));
        // A trailing backslash is stripped from the URL.
        StripTrailing(target.url, u"\\", FALSE);
        m_pView->OpenLink(target);
    } else {
        // "pdf" and every other kind: the desktop's own program.
        localOrRemote();
        ShellExecute(nullptr, u"open", code, nullptr, nullptr, SW_SHOW);
    }
}

// Each button opens its own triple, with its current caption as the viewer's title.
void CConfiguratorEngine::OnPdfButton() { OpenAttachment(m_arrPdfRes, m_pView->GetControlText(IDC_PDF_BUTTON)); }
void CConfiguratorEngine::OnCurveButton() { OpenAttachment(m_arrCurveRes, m_pView->GetControlText(IDC_CURVE_BUTTON)); }
void CConfiguratorEngine::OnStandard1Button() { OpenAttachment(m_arrStandard1Res, m_pView->GetControlText(IDC_STANDARD1_BUTTON)); }
void CConfiguratorEngine::OnStandard2Button() { OpenAttachment(m_arrStandard2Res, m_pView->GetControlText(IDC_STANDARD2_BUTTON)); }
void CConfiguratorEngine::OnSizeButton() { OpenAttachment(m_arrSizeBtnRes, m_pView->GetControlText(IDC_SIZE_BUTTON)); }
