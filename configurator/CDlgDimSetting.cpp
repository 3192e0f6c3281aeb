/*
 * A dialog for editing an annotation rule. On opening it fills the names list from m_arrNames and
 * loads the alignment saved for m_nOfferItemId. A double click on a name, or the add button, types
 * that name into the rule as a placeholder. OK reads the controls, trims the rule and closes with
 * IDOK, leaving the result in m_strRule and m_nAlignment. This file reads the alignment setting
 * but never writes it back.
 */
#include "configurator/CDlgDimSetting.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/UiTexts.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgDimSetting, CSizingDialog)

BEGIN_MESSAGE_MAP(CDlgDimSetting, CSizingDialog)
    ON_MESSAGE(0x7101, OnPrivateQuery)
    ON_LBN_DBLCLK(IDC_DIM_NAMES, OnAddName)
    ON_BN_CLICKED(IDC_DIM_ADD, OnAddName)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgDimSetting::CDlgDimSetting(CWnd* pParent) : CSizingDialog(IDD_DIM_SETTING, pParent) {}

void CDlgDimSetting::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIM_RULE, m_editRule);
    DDX_Text(pDX, IDC_DIM_RULE, m_strRule);
    DDX_Control(pDX, IDC_DIM_NAMES, m_listNames);
    DDX_Radio(pDX, IDC_DIM_ALIGN_LEFT, m_nAlignment);
}

BOOL CDlgDimSetting::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    ApplyUiTexts(this);
    m_listNames.ResetContent();
    for (int i = 0; i < m_arrNames.GetSize(); ++i) m_listNames.AddString(m_arrNames[i]);
    CString key;
    // The key is the offer item id in decimal, so item 17 reads key "17" in section DeviceAlign.
    // When the key is missing, GetInt returns the m_nAlignment that was set before the dialog
    // opened.
    key.Format(u"%d", m_nOfferItemId);
    m_nAlignment = CIniFile::GetInt(u"DeviceAlign", key, m_nAlignment, g_strUserIni);
    // This must come after GetInt so that the radio buttons show the loaded alignment.
    UpdateData(FALSE);
    return TRUE;
}

// Answered by the program's own windows; nothing sends it.
LRESULT CDlgDimSetting::OnPrivateQuery(WPARAM, LPARAM) { return 1; }

void CDlgDimSetting::OnAddName() {
    const int selected = m_listNames.GetCurSel();
    if (selected < 0) return;
    CString name;
    m_listNames.GetText(selected, name);
    // Replaces the edit's selection, or inserts at the caret when nothing is selected, without an
    // undo step. For example, the name Width inserts "<%Width%> ", with the trailing space keeping
    // the next insertion apart.
    m_editRule.ReplaceSel(u"<%" + name + u"%> ", FALSE);
    UpdateData(TRUE);
}

void CDlgDimSetting::OnOK() {
    // When validation fails the dialog stays open and the rule is left untrimmed.
    if (!UpdateData(TRUE)) return;
    m_strRule.Trim();
    EndDialog(IDOK);
}

void CDlgDimSetting::OnClose() { Default(); }
