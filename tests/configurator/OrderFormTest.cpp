// Order forms from the dynamic page under the scripted user: the choices made by clicks fill an
// Excel and a Word template into new forms, read back by LibreOffice; the templates stay as they
// were; templates that are missing, of another kind or no template at all are told.
#include "tests/platform/win/WinTestSupport.h"

#include "EngineTestSupport.h"
#include "PageFixtures.h"

#include "common/Globals.h"
#include "configurator/CDlgDynamicParam.h"
#include "platform/office/Handover.h"
#include "platform/office/LegacyConvert.h"
#include "platform/office/WorkbookFile.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "tests/office/OfficeTestFiles.h"

namespace fs = std::filesystem;

namespace enginetest {
namespace {

// Product id of the test's one page. The enum holds its characteristic ids.
constexpr int kOffer = 40;
enum { Amps = 41, Coil = 42, Aux = 43, Extra = 44, Mount = 45 };
using Rows = std::vector<std::vector<std::string>>;

// An Excel template whose used range is B3:E6, with cells of one, several and no placeholders.
void WriteExcelTemplate(const fs::path& file) {
    using namespace qv::office;
    auto wb = Workbook::New();
    Sheet& s = *wb->sheets[0];
    s.name = "订货单";
    auto text = [&](int r, int c, const std::string& t) {
        Cell& cell = s.At(r, c);
        cell.type = Cell::String;
        cell.text = t;
    };
    // At takes 1-based row and column, so (3, 2) is B3. "%name%" receives the chosen value's text.
    // "%name=value%" becomes "√" when that value is chosen, and is cleared otherwise.
    text(3, 2, "%线圈电压%");
    text(3, 3, "%线圈电压=AC 24V%");
    text(3, 4, "%线圈电压=AC 380V%");
    // Several placeholders in one cell, each filled in place.
    text(4, 2, "电流 %额定电流%，触头 %辅助触头%");
    text(4, 3, "%附件%");
    text(5, 2, "%辅助触头=1 常开% 常开 %辅助触头=1 常闭% 常闭 %安装方式=螺钉安装%");
    // The lower-case spelling of the chosen value still matches: the test expects "√" here.
    text(5, 3, "%线圈电压=ac 380v%");
    // A number cell that the fill must leave as 42.
    Cell& n = s.At(5, 4);
    n.type = Cell::Number;
    n.number = 42;
    // E6, the bottom-right corner of the used range B3:E6.
    text(6, 5, "%额定电流%");
    std::string error;
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(wb->Save(file.string(), error)) << error;
}

class OrderFormTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallResources();
        qv::Headless().Reset();
        // Every message box is answered IDOK and recorded for Boxes.
        qv::Headless().SetMessageBoxResponder([](const qv::MessageBoxRecord&) { return IDOK; });
        // Forms are written under dir/documents, which ClickOrderForm's result is compared
        // against. The variables are held for the fixture's lifetime.
        documents.emplace("QV_DOCUMENTS_DIR", (dir / "documents").string());
        opener.emplace("QV_OPENER", "");
        fs::create_directories(dir / "documents");
        Cstic(kOffer, Amps, u"额定电流", {{u"9A", u"09"}, {u"12A", u"12"}});
        Cstic(kOffer, Coil, u"线圈电压", {{u"AC 24V", u"B7"}, {u"AC 110V", u"F7"}, {u"AC 220V", u"M7"}, {u"AC 380V", u"Q7"}});
        Cstic(kOffer, Aux, u"辅助触头", {{u"1 常开", u"10"}, {u"1 常闭", u"01"}});
        Cstic(kOffer, Extra, u"附件", {{u"辅助触头组", u"AUX"}, {u"机械联锁", u"MI"}});
        Cstic(kOffer, Mount, u"安装方式", {{u"导轨安装", u"DIN"}, {u"螺钉安装", u"SCR"}});
        // Each Row call adds one control to the page, in call order. Aux gets two radio buttons,
        // the first starting a group with WS_GROUP.
        Row(u"ComboBox", 20, 100, 120, 120, Amps, u"", 411);
        Row(u"CListCtrl", 150, 100, 120, 100, Coil, u"", 423);
        Row(u"RadioButton", 280, 100, 120, 20, Aux, u"WS_GROUP", 431);
        Row(u"RadioButton", 280, 125, 120, 20, Aux, u"", 432);
        Row(u"CListCtrl", 150, 210, 120, 60, Extra, u"", 0);
        Row(u"CListCtrl", 280, 160, 120, 60, Mount, u"", 451);
    }
    void TearDown() override {
        if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
        qv::PumpMessages();
        qv::Headless().Reset();
        EngineFixture::TearDown();
    }
    // The control order comes from ++order, so rows keep the order of the calls. The move and
    // stretch values are all zero.
    void Row(const CString& kind, int x, int y, int cx, int cy, int cstic, const CString& style, int value) {
        Exec(F(u"insert into Control (OfferItemID, CtrlOrder, ClassName, x, y, cx, cy, MoveSizeX, MoveSizeY, StretchSizeX, StretchSizeY, characteristicId, multiValued, ReadOnly, characteristicValueId, Style, Caption, resId) values (%d, %d, '%s', %d, %d, %d, %d, 0, 0, 0, 0, %d, 0, 0, %d, '%s', NULL, 0)",
               kOffer, ++order, kind.GetString(), x, y, cx, cy, cstic, value, style.GetString()));
    }
    // The page of the product whose order template is the given path.
    void Open(const CString& templet) {
        // Single quotes are doubled so the path fits inside the SQL string literal.
        CString quoted = templet;
        quoted.Replace(u"'", u"''");
        Exec(F(u"insert into offerItem (offerItemId, name, Description, OrderTemplet, DimensionRule) values (%d, '接触器', '说明', '%s', '')", kOffer,
               quoted.GetString()));
        Flush();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"main", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr));
        dlg.m_nOfferItemId = kOffer;
        ASSERT_TRUE(dlg.Create(IDD_DYNAMIC_PARAM, &parent));
        dlg.ShowWindow(SW_SHOW);
        qv::PumpMessages();
    }
    // The user's choices: coil voltage AC 380V from the list, auxiliary contact 1 常闭 by its radio
    // button; the current keeps 9A, the mounting 导轨安装, the accessories none.
    void Choose() {
        // The coil list is the first CListCtrl row, so it has IDC_PARAM_LIST_FIRST. Row 3 is AC
        // 380V.
        auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_PARAM_LIST_FIRST));
        CRect r;
        ASSERT_TRUE(list->GetItemRect(3, &r, LVIR_LABEL));
        user.Click(list, r.CenterPoint());
        CWnd* radio = nullptr;
        // Picks the Aux radio whose value list's first row is "1 常闭".
        for (const auto& v : dlg.ValueLists())
            if (v->GetItem()->m_nCharacteristicId == Aux && v->GetRowCount() > 0 && v->GetRowText(0) == CString(u"1 常闭")) radio = v->GetControl();
        ASSERT_NE(radio, nullptr);
        user.Click(radio);
        qv::PumpMessages();
    }
    // Clicks 384; the one form handed over (empty when none).
    fs::path ClickOrderForm() {
        // Compares the count of handed-over files before and after. The result is empty unless
        // exactly one new file appeared.
        const size_t before = qv::office::HandedOverFiles().size();
        user.Click(dlg.GetDlgItem(IDC_DYN_ORDER_FORM));
        qv::PumpMessages();
        const auto files = qv::office::HandedOverFiles();
        if (files.size() != before + 1) return {};
        return files.back();
    }
    std::vector<CString> Boxes() {
        std::vector<CString> texts;
        for (const auto& b : qv::Headless().MessageBoxes()) texts.push_back(b.text);
        return texts;
    }

    int order = 0;
    CWnd parent;
    CDlgDynamicParam dlg;
    qv::ScriptedUser user;
    std::optional<qvtest::ScopedVariable> documents, opener;
};

// Skips the test when no LibreOffice converter is available, since the forms are read back through
// it.
#define REQUIRE_LIBREOFFICE() \
    if (!qv::office::ConverterAvailable()) GTEST_SKIP() << "LibreOffice is not installed"

TEST_F(OrderFormTest, ExcelFormShowsEveryChoiceAndKeepsTheTemplate) {
    REQUIRE_LIBREOFFICE();
    // The extension in upper case is accepted; the file is a workbook whatever its name says.
    WriteExcelTemplate(dir / "Templet" / "表单.XLT");
    const std::string before = qvtest::ReadFile(dir / "Templet" / "表单.XLT");
    Open(u"Templet\\表单.XLT");
    Choose();
    const fs::path form = ClickOrderForm();
    ASSERT_FALSE(form.empty()) << (Boxes().empty() ? std::string() : Boxes()[0].ToUtf8());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(form.parent_path(), dir / "documents");
    // The template's bytes are unchanged, so the form was written as a new file.
    EXPECT_EQ(qvtest::ReadFile(dir / "Templet" / "表单.XLT"), before);
    const Rows csv = officetest::LibreOfficeCsv(form);
    ASSERT_GE(csv.size(), 6u);
    ASSERT_GE(csv[2].size(), 4u);
    // csv rows and columns are 0-based: csv[2] is sheet row 3. A3 is empty, B3 gets the coil text,
    // C3's unchosen AC 24V check is cleared and D3's AC 380V check becomes "√".
    EXPECT_EQ(std::vector<std::string>(csv[2].begin(), csv[2].begin() + 4), (std::vector<std::string>{"", "AC 380V", "", "√"}));
    EXPECT_EQ(csv[3][1], "电流 9A，触头 1 常闭");
    EXPECT_EQ(csv[3][2], "%附件%");  // no accessory chosen: the placeholder stays
    // Of the three checks, only "1 常闭" is chosen. The other two are cleared, leaving their
    // surrounding spaces.
    EXPECT_EQ(csv[4][1], " 常开 √ 常闭 ");
    EXPECT_EQ(csv[4][2], "√");
    EXPECT_EQ(csv[4][3], "42");
    ASSERT_GE(csv[5].size(), 5u);
    EXPECT_EQ(csv[5][4], "9A");  // the far corner of a used range that starts at B3
}

TEST_F(OrderFormTest, ACellInTheSheetsFarCornerIsFilledWithoutVisitingTheCellsBetween) {
    REQUIRE_LIBREOFFICE();
    // The used range of this template is B3:XFD1048576, seventeen billion cells.
    WriteExcelTemplate(dir / "Templet" / "远.xlt");
    {
        std::string error;
        auto wb = qv::office::Workbook::Load((dir / "Templet" / "远.xlt").string(), error);
        ASSERT_TRUE(wb) << error;
        // Row 1048576, column 16384 (XFD) is the sheet's last cell. Writing it stretches the used
        // range from B3 to the sheet's end.
        qv::office::Cell& far = wb->sheets[0]->At(1048576, 16384);
        far.type = qv::office::Cell::String;
        far.text = "%线圈电压%";
        ASSERT_TRUE(wb->Save((dir / "Templet" / "远.xlt").string(), error)) << error;
    }
    Open(u"Templet\\远.xlt");
    Choose();
    const fs::path form = ClickOrderForm();
    ASSERT_FALSE(form.empty()) << (Boxes().empty() ? std::string() : Boxes()[0].ToUtf8());
    std::string error, text;
    auto filled = qv::office::Workbook::Load(form.string(), error);
    ASSERT_TRUE(filled) << error;
    const qv::office::Sheet& sheet = *filled->sheets[0];
    // The filled form is read back with Workbook itself, so no CSV of the huge range is needed.
    ASSERT_TRUE(filled->DisplayText(sheet, 1048576, 16384, text));
    EXPECT_EQ(text, "AC 380V");
    ASSERT_TRUE(filled->DisplayText(sheet, 3, 2, text));
    EXPECT_EQ(text, "AC 380V");
    ASSERT_TRUE(filled->DisplayText(sheet, 4, 2, text));
    EXPECT_EQ(text, "电流 9A，触头 1 常闭");
    ASSERT_TRUE(filled->DisplayText(sheet, 4, 3, text));
    EXPECT_EQ(text, "%附件%");
}

TEST_F(OrderFormTest, WordFormShowsEveryChoiceAndClearsTheOtherChecks) {
    REQUIRE_LIBREOFFICE();
    fs::create_directories(dir / "Templet");
    // The first paragraph splits "%线圈电压%" over two runs. The fill must join them, as the "线圈：AC
    // 380V" check shows.
    officetest::WriteDocx(dir / "Templet" / "表单.dot",
                          {{"线圈：", "%线圈", "电压%"},
                           {"%线圈电压=AC 24V%", " 24V ", "%线圈电压=ac 380v%", " 380V"},
                           {"触头 %辅助触头=1 常开% 常开 %辅助触头=1 常闭% 常闭"},
                           {"附件 %附件%，电流 %额定电流%"}},
                          true);
    const std::string before = qvtest::ReadFile(dir / "Templet" / "表单.dot");
    Open(u"Templet\\表单.dot");
    Choose();
    const fs::path form = ClickOrderForm();
    ASSERT_FALSE(form.empty()) << (Boxes().empty() ? std::string() : Boxes()[0].ToUtf8());
    EXPECT_EQ(form.extension(), ".docx");
    EXPECT_EQ(qvtest::ReadFile(dir / "Templet" / "表单.dot"), before);
    const std::string text = officetest::LibreOfficeText(form);
    EXPECT_NE(text.find("线圈：AC 380V"), std::string::npos) << text;
    EXPECT_NE(text.find(" 24V √ 380V"), std::string::npos) << text;
    EXPECT_NE(text.find("触头  常开 √ 常闭"), std::string::npos) << text;
    EXPECT_NE(text.find("附件 %附件%，电流 9A"), std::string::npos) << text;
    // No check placeholder survives anywhere in the form.
    EXPECT_EQ(text.find("%线圈电压="), std::string::npos) << text;
}

TEST_F(OrderFormTest, AnOpenPlaceholderOverALongParagraphLeavesTheRestFilled) {
    // "%额定电流=" and sixty thousand characters with no closing "%": the check placeholders
    // are still cleared everywhere else, and nothing is refused.
    REQUIRE_LIBREOFFICE();
    fs::create_directories(dir / "Templet");
    officetest::WriteDocx(dir / "Templet" / "长表单.dot",
                          {{"%额定电流=" + std::string(60000, 'x')}, {"%线圈电压=AC 24V%", " 24V ", "%线圈电压=AC 380V%", " 380V"}},
                          true);
    Open(u"Templet\\长表单.dot");
    Choose();
    const fs::path form = ClickOrderForm();
    ASSERT_FALSE(form.empty()) << (Boxes().empty() ? std::string() : Boxes()[0].ToUtf8());
    EXPECT_TRUE(Boxes().empty());
    const std::string text = officetest::LibreOfficeText(form);
    // The unclosed placeholder and its text are kept as they were.
    EXPECT_NE(text.find("%额定电流=" + std::string(60000, 'x')), std::string::npos);
    // On failure, only the last 200 characters of the long text are printed.
    EXPECT_NE(text.find(" 24V √ 380V"), std::string::npos) << text.substr(text.size() - std::min<size_t>(text.size(), 200));
}

TEST_F(OrderFormTest, TheDemoTemplateFillsThroughTheLegacyFormat) {
    REQUIRE_LIBREOFFICE();
    // The demo template that ships in the program directory is copied and filled like any other.
    const fs::path demo = qvtest::ProgramDir() / "Templet" / "QVC1订货单.xlt";
    ASSERT_TRUE(fs::exists(demo));
    fs::create_directories(dir / "Templet");
    fs::copy_file(demo, dir / "Templet" / "QVC1订货单.xlt");
    Open(u"Templet\\QVC1订货单.xlt");
    Choose();
    const fs::path form = ClickOrderForm();
    ASSERT_FALSE(form.empty()) << (Boxes().empty() ? std::string() : Boxes()[0].ToUtf8());
    const Rows csv = officetest::LibreOfficeCsv(form);
    auto line = [&](const std::string& name) {
        for (const auto& row : csv)
            if (!row.empty() && row[0] == name) return row;
        return std::vector<std::string>{};
    };
    const auto current = line("额定电流");
    ASSERT_GE(current.size(), 2u);
    EXPECT_EQ(current[1], "9A");
    const auto coil = line("线圈电压");
    ASSERT_GE(coil.size(), 9u);
    // Each coil value has a check cell before its label. Only the cell before AC 380V gets "√".
    EXPECT_EQ(coil, (std::vector<std::string>{"线圈电压", "", "AC 24V", "", "AC 110V", "", "AC 220V", "√", "AC 380V"}));
    const auto aux = line("辅助触头");
    ASSERT_GE(aux.size(), 5u);
    EXPECT_EQ(aux[1], "");
    EXPECT_EQ(aux[3], "√");
    EXPECT_EQ(line("附件")[1], "%附件%");
    EXPECT_EQ(line("安装方式")[1], "√");
}

TEST_F(OrderFormTest, TemplatesThatCannotServeAreTold) {
    REQUIRE_LIBREOFFICE();
    WriteExcelTemplate(dir / "Templet" / "表单.xltx");
    qvtest::WriteFile(dir / "Templet" / "坏.xlt", "not a workbook");
    qvtest::WriteFile(dir / "Templet" / "坏.dot", "not a document");
    const fs::path protectedFiles = qvtest::RealTestData() / "office" / "protected";
    fs::copy_file(protectedFiles / "password.xls", dir / "Templet" / "密.xlt");
    fs::copy_file(protectedFiles / "password.doc", dir / "Templet" / "密.dot");
    // The product opens with an empty template. Each case then sets m_strOrderTemplate directly
    // before clicking.
    Open(u"");
    struct Case {
        const char16_t* templet;
        const char16_t* message;  // before the path; null: the path alone is the message's end
    } cases[] = {
        {u"", u"找不到文件 "},                              // the program folder is no template
        {u"Templet\\没有.xlt", u"找不到文件 "},
        {u"Templet\\表单.xltx", u"未识别模板文件  "},          // begins with xlt, is not .xlt
        {u"Templet\\坏.xlt", u"订货单模板无法打开: "},
        {u"Templet\\坏.dot", u"订货单模板无法打开: "},
        {u"Templet\\密.xlt", u"订货单模板受密码保护, 无法打开: "},
        {u"Templet\\密.dot", u"订货单模板受密码保护, 无法打开: "},
    };
    // Each case must produce no form and exactly one message box: its message text followed by the
    // full path.
    for (const auto& c : cases) {
        qv::Headless().ClearMessageBoxes();
        dlg.m_strOrderTemplate = c.templet;
        EXPECT_TRUE(ClickOrderForm().empty()) << CString(c.templet).ToUtf8();
        ASSERT_EQ(Boxes().size(), 1u) << CString(c.templet).ToUtf8();
        // The expected path is the program directory plus the template, with backslashes turned
        // into slashes.
        CString onDisk = g_strAppDir + c.templet;
        onDisk.Replace(u"\\", u"/");
        EXPECT_EQ(Boxes()[0], CString(c.message) + onDisk);
    }
}

}  // namespace
}  // namespace enginetest
