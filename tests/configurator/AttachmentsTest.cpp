// Attachments by position: the product's, overridden by the chosen values', on the page's
// buttons, picture, size fields and description; and opening them by kind.
#include "EngineTestSupport.h"

#include "common/CIniFile.h"

namespace enginetest {
namespace {

class AttachmentsTest : public EngineFixture {
protected:
    static constexpr int A = 31, B = 32;
    void SetUp() override {
        EngineFixture::SetUp();
        qvtest::WriteFile(dir / "pic.png", "not really a picture");
        qvtest::WriteFile(dir / "a1.jpg", "x");
        Product(3, u"");
        Cstic(3, A, u"A", {{u"a1", u"1"}, {u"a2", u"2"}});
        Cstic(3, B, u"B", {{u"b1", u"1"}, {u"b2", u"2"}});
        Exec(u"update CharacteristicValue set AttachWidth = 'B=20' where characteristicValueId = 311");
        Exec(u"update CharacteristicValue set AttachWidth = 'D=5' where characteristicValueId = 321");
        Exec(u"update CharacteristicValue set AttachWidth = 'B' where characteristicValueId = 322");
        Item(1, u"png", u"<%InstallPath%>pic.png", u"", u"产品图片", u"产品");
        Item(2, u"pdf", u"<%InstallPath%>doc.pdf", u"http://example.invalid/doc.pdf", u"PDF", u"样本");
        Item(3, u"A×B×C", u"100×200×300", u"", u"尺寸", u"");
        Item(4, u"html", u"<安装目录>page.html", u"http://example.invalid/page.html", u"Standard1", u"接点图");
        Item(5, u"dwg", u"<%InstallPath%>d.dwg", u"", u"Standard2", u"Schematic");
        Item(6, u"txt", u"", u"", u"Desc", u"");
        Item(7, u"link", u"900", u"", u"SizeBtn", u"相关");
        Item(8, u"jpg", u"<%InstallPath%>a1.jpg", u"", u"Curve", u"曲线");
        Item(9, u"x", u"", u"", u"Elsewhere", u"ignored");
        Value(311, 20, u"pdf", u"<%InstallPath%>a1.pdf", u"", u"pdf", u"a1 文档");
        Value(311, 21, u"jpg", u"<%InstallPath%>a1.jpg", u"", u"Curve", u"a1 曲线");
        Value(321, 22, u"jpg", u"<%InstallPath%>b1.jpg", u"", u"脱扣曲线", u"b1 曲线");
        Value(312, 23, u"txt", u"code", u"", u"描述", u"a2 的描述");
        Value(312, 24, u"pdf", u"x", u"", u"备用2", u"控制原理图");
        Exec(u"insert into Folder (ID, ParentId, Type, Image, Link, Url, FolderName, IsNew) values (900, 9, 2, '<%InstallPath%>i.jpg', '1001', 'http://h/<%country%>/<%vip%>\\\\', '目标', 1)");
        g_strCountry = u"cn";
        g_strUserID = u"u7";
    }
    void Item(int res, const CString& type, const CString& code, const CString& remote, const CString& position, const CString& descrip) {
        Exec(F(u"insert into Resource (resId, resType, resCode, resRemote) values (%d, '%s', '%s', '%s')", res, type, code, remote));
        Exec(F(u"insert into ItemAttachment (offerItemId, resId, Position, Descrip) values (3, %d, '%s', '%s')", res, position, descrip));
    }
    void Value(int value, int res, const CString& type, const CString& code, const CString& remote, const CString& position,
               const CString& descrip) {
        Exec(F(u"insert into Resource (resId, resType, resCode, resRemote) values (%d, '%s', '%s', '%s')", res, type, code, remote));
        Exec(F(u"insert into CharacteristicValueAttachment (offerItemId, characteristicValueId, resId, Position, Descrip) values (3, %d, %d, '%s', '%s')",
               value, res, position, descrip));
    }
    CString Text(int id) { return view.GetControlText(id); }
    CString AppPath(const char* name) { return g_strAppDir + CString::FromUtf8(name); }
};

TEST_F(AttachmentsTest, ProductAttachmentsByPosition) {
    Open(3);
    EXPECT_EQ(view.picture, AppPath("pic.png"));
    EXPECT_EQ(view.pictureSize, 90);
    EXPECT_EQ(view.pictureTip, CString(u"产品"));
    EXPECT_EQ(Text(IDC_PDF_BUTTON), CString(u"样本"));
    EXPECT_EQ(page->m_arrPdfRes.GetSize(), 3);
    EXPECT_EQ(page->m_strSizeNames, CString(u"A×B×C"));
    EXPECT_EQ(page->m_strSizeValues, CString(u"100×200×300"));
    EXPECT_EQ(page->m_strDescription, CString(u"about 3"));  // a "Desc" without code: the product's text
    // Reserved captions keep their buttons hidden; the triple is kept all the same. ("Schematic "
    // with its blank cannot come from the database: every value read is trimmed.)
    EXPECT_FALSE(view.shown[IDC_STANDARD1_BUTTON]);
    EXPECT_EQ(page->m_arrStandard1Res.GetSize(), 3);
    EXPECT_TRUE(view.shown[IDC_STANDARD2_BUTTON]);
    for (int id : {IDC_PDF_BUTTON, IDC_CURVE_BUTTON, IDC_SIZE_BUTTON, IDC_SIZE_NAMES, IDC_SIZE_VALUES}) EXPECT_TRUE(view.shown[id]) << id;
}

TEST_F(AttachmentsTest, ChosenValuesOverrideAndLaterChoicesWin) {
    Open(3);
    Click(A, "a1");
    EXPECT_EQ(Text(IDC_PDF_BUTTON), CString(u"a1 文档"));
    EXPECT_EQ(page->m_arrPdfRes[1], CString(u"<%InstallPath%>a1.pdf"));
    EXPECT_EQ(Text(IDC_CURVE_BUTTON), CString(u"a1 曲线"));
    // a1's width B=20 widens the second size.
    EXPECT_EQ(page->m_strSizeValues, CString(u"100×220×300"));
    // b1, chosen later, brings its own trip curve (another position text, same button) and a
    // width of a size that does not exist.
    Click(B, "b1");
    EXPECT_EQ(Text(IDC_CURVE_BUTTON), CString(u"b1 曲线"));
    EXPECT_EQ(page->m_arrCurveRes[1], CString(u"<%InstallPath%>b1.jpg"));
    EXPECT_EQ(page->m_strSizeValues, CString(u"100×220×300"));
    Click(B, "b2");  // "B" without "=" changes nothing
    EXPECT_EQ(page->m_strSizeValues, CString(u"100×220×300"));
    // a2: a description of its own; its reserved caption hides the second spare button.
    Click(A, "a2");
    EXPECT_EQ(page->m_strDescription, CString(u"a2 的描述"));
    EXPECT_EQ(Text(IDC_STANDARD2_BUTTON), CString(u"控制原理图"));
    EXPECT_FALSE(view.shown[IDC_STANDARD2_BUTTON]);
    EXPECT_EQ(page->m_strSizeValues, CString(u"100×200×300"));
    // Reselect: the product's attachments again.
    page->OnReselect();
    EXPECT_EQ(Text(IDC_PDF_BUTTON), CString(u"样本"));
    EXPECT_TRUE(view.shown[IDC_STANDARD2_BUTTON]);
}

TEST_F(AttachmentsTest, OnePdfShowsTheCaptionButKeepsTheTripleEmpty) {
    CIniFile::WriteInt(u"common", u"OnePDF", 1, g_strUserIni);
    Open(3);
    Click(A, "a1");
    EXPECT_TRUE(view.shown[IDC_PDF_BUTTON]);
    EXPECT_EQ(Text(IDC_PDF_BUTTON), CString(u"a1 文档"));
    EXPECT_EQ(page->m_arrPdfRes.GetSize(), 0);
    page->OnPdfButton();
    EXPECT_TRUE(view.opened.empty());
}

TEST_F(AttachmentsTest, OpeningByKind) {
    Open(3);
    // A missing local file opens the remote address; an existing one opens itself.
    page->OnStandard1Button();
    page->OnCurveButton();
    ASSERT_EQ(view.opened.size(), 2u);
    EXPECT_EQ(view.opened[0], "html http://example.invalid/page.html | 接点图");
    EXPECT_EQ(view.opened[1], "picture " + AppPath("a1.jpg").ToUtf8() + " | 曲线");
    // A drawing opens nothing here.
    page->OnStandard2Button();
    EXPECT_EQ(view.opened.size(), 2u);
    // A link opens its catalogue node, placeholders replaced and trailing backslashes gone.
    page->OnSizeButton();
    ASSERT_EQ(view.links.size(), 1u);
    EXPECT_EQ(view.links[0].id, 900);
    EXPECT_EQ(view.links[0].parentId, 9);
    EXPECT_EQ(view.links[0].type, 2);
    EXPECT_EQ(view.links[0].image, AppPath("i.jpg"));
    EXPECT_EQ(view.links[0].url, CString(u"http://h/cn/u7"));
    EXPECT_EQ(view.links[0].folderName, CString(u"目标"));
    EXPECT_EQ(view.links[0].isNew, 1);
    // No main window, a missing node, an empty or short triple: nothing.
    view.mainWindow = FALSE;
    page->OnSizeButton();
    view.mainWindow = TRUE;
    CStringArray triple;
    triple.Add(u"link");
    triple.Add(u"901");
    triple.Add(u"");
    page->OpenAttachment(triple, u"");
    triple.RemoveAt(2);
    page->OpenAttachment(triple, u"");
    page->OpenAttachment(CStringArray(), u"");
    EXPECT_EQ(view.links.size(), 1u);
    EXPECT_EQ(view.opened.size(), 2u);
}

TEST_F(AttachmentsTest, ValueAttachmentsActAtOnce) {
    Open(3);
    view.shown.clear();
    BOOL sizeShown = FALSE;
    EXPECT_FALSE(page->LoadValueAttachments(322, &sizeShown));
    EXPECT_TRUE(page->LoadValueAttachments(312, &sizeShown));
    EXPECT_FALSE(sizeShown);
    EXPECT_EQ(page->m_strDescription, CString(u"a2 的描述"));
    EXPECT_TRUE(view.shown[IDC_STANDARD2_BUTTON]);  // only the size button hides for a reserved caption
    Exec(u"insert into Resource (resId, resType, resCode, resRemote) values (40, 'W×H', '1×2', '')");
    Exec(u"insert into CharacteristicValueAttachment (offerItemId, characteristicValueId, resId, Position, Descrip) values (3, 311, 40, 'Size', '')");
    Exec(u"insert into CharacteristicValueAttachment (offerItemId, characteristicValueId, resId, Position, Descrip) values (3, 311, 2, 'SizeBtn', '控制原理图')");
    Flush();
    EXPECT_TRUE(page->LoadValueAttachments(311, &sizeShown));
    EXPECT_TRUE(sizeShown);
    EXPECT_EQ(page->m_strSizeNames, CString(u"W×H"));
    EXPECT_FALSE(view.shown[IDC_SIZE_BUTTON]);
    EXPECT_TRUE(view.shown[IDC_CURVE_BUTTON]);
    EXPECT_EQ(view.picture, AppPath("pic.png"));  // value pictures would be 100 x 100
}

}  // namespace
}  // namespace enginetest
