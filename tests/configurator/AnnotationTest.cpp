// The annotation text, its copy to the clipboard and the user's own rules in "UserDb.mdb" and
// the per-user settings file.
#include "EngineTestSupport.h"

#include "common/CIniFile.h"
#include "configurator/engine/CUserRuleStore.h"
#include "platform/host/HeadlessHost.h"

namespace enginetest {
namespace {

CString Expand(const CString& rule, std::vector<std::pair<CString, CString>> names) {
    CMapStringToString map;
    for (const auto& [name, text] : names) map.SetAt(name, text);
    return CConfiguratorEngine::ExpandDimensionRule(rule, map);
}

TEST(DimensionRuleExpansion, PlaceholdersOptionalPartsAndMalformedRules) {
    struct Case {
        const char16_t* rule;
        std::vector<std::pair<CString, CString>> names;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"X<%A%>×<%B%>", {{u"A", u"100"}}, u"X100"},
        {u"<%A%>-<%A%> <%B%>", {{u"A", u"1"}, {u"B", u"2"}}, u"1-1 2"},
        {u"X <%A%>  <%B%>  Y", {}, u"X Y"},  // double blanks close up, ends are trimmed
        {u"<%B%>×<%A%>", {{u"B", u"7"}}, u"7"},
        {u"a < b <%A%>", {{u"A", u"1"}}, u"a < b <%A%>"},  // a "<" that opens no placeholder
        {u"%> x <%A%>", {{u"A", u"1"}}, u"%> x <%A%>"},    // a "%>" ahead of the first "<%"
        {u"<%>", {}, u"<%>"},
        {u"\r\n <%A%> \t", {{u"A", u"Z"}}, u"Z"},
        // A code holding its own placeholder is inserted once: the expansion ends.
        {u"X<%A%>", {{u"A", u"x<%A%>"}}, u"Xx<%A%>"},
        {u"<%A%><%B%>", {{u"A", u"<%B%>"}, {u"B", u"b"}}, u"<%B%>b"},
        // Codes holding "<" or ">" do not stop the placeholders after them.
        {u"<%A%>-<%B%>", {{u"A", u"<10"}, {u"B", u"5"}}, u"<10-5"},
        {u"<%A%><%B%>", {{u"A", u">5"}, {u"B", u"5"}}, u">55"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.rule, c.names), CString(c.text)) << CString(c.rule).ToUtf8();
}

class AnnotationTest : public EngineFixture {
protected:
    static constexpr int A = 21, B = 22;
    void SetUp() override {
        EngineFixture::SetUp();
        qv::Headless().Reset();
        Product(2, u"P<%A%>×<%B%>");
        Cstic(2, A, u"A", {{u"a one", u"100"}, {u"a two", u"200"}});
        Cstic(2, B, u"B", {{u"b one", u"X"}, {u"b two", u"Y"}});
        // Value a two has a rule of its own.
        Exec(u"update CharacteristicValue set DimensionRule = 'V<%A%>' where characteristicValueId = 212");
    }
    const std::vector<qv::MessageBoxRecord>& Boxes() { return qv::Headless().MessageBoxes(); }
    CString UserRule(int valueId) {
        CUserRuleStore store(g_strAppDir + u"UserDb.mdb");
        EXPECT_TRUE(store.Open());
        return store.ReadRule(valueId);
    }
};

TEST_F(AnnotationTest, DescriptionFlagAsItWasWhenTheListWasClicked) {
    Open(2);
    EXPECT_EQ(page->m_strDimText, CString(u"P100×X"));
    page->m_bShowDescription = TRUE;
    Click(B, "b two");
    EXPECT_EQ(page->m_strDimText, CString(u"P×b two"));  // A lost its restored row in the reset
    page->m_bShowDescription = FALSE;
    Click(A, "a one");
    EXPECT_EQ(page->m_strDimText, CString(u"P100×b two"));  // B keeps the flag of its own click
}

TEST_F(AnnotationTest, RuleSourcesInOrder) {
    // The product's rule, replaced by the user's product rule ("$" a line break).
    CIniFile::WriteString(u"DeviceDim", u"2", u"U<%A%>$<%B%>", g_strUserIni);
    Open(2);
    EXPECT_EQ(page->m_strDimText, CString(u"U100\r\nX"));
    // A selected value with a rule of its own wins; the user's rule for that value wins over it.
    Click(A, "a two");
    EXPECT_EQ(page->m_strDimText, CString(u"V200"));
    {
        CUserRuleStore store(g_strAppDir + u"UserDb.mdb");
        ASSERT_TRUE(store.Open());
        ASSERT_TRUE(store.WriteRule(212, u"W<%A%>"));
    }
    page->BuildDimensionText();
    EXPECT_EQ(page->m_strDimText, CString(u"W200"));
    // An empty user rule does not override.
    {
        CUserRuleStore store(g_strAppDir + u"UserDb.mdb");
        ASSERT_TRUE(store.Open());
        ASSERT_TRUE(store.WriteRule(212, u""));
    }
    page->BuildDimensionText();
    EXPECT_EQ(page->m_strDimText, CString(u"V200"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnnotationTest, CopyToCurrentPutsTheUsersTextOnTheClipboard) {
    Open(2);
    view.userText = u"P100 改";
    page->OnCopyToCurrent();
    CString text;
    ASSERT_TRUE(qv::Headless().GetClipboardText(text));
    EXPECT_EQ(text, CString(u"P100 改"));
    EXPECT_TRUE(Boxes().empty());

    // No rule anywhere: no text, and the clipboard keeps what it had.
    Exec(u"update offerItem set DimensionRule = '' where offerItemId = 2");
    Exec(u"update CharacteristicValue set DimensionRule = NULL");
    Open(2);
    view.userText.Empty();
    EXPECT_TRUE(page->m_strDimText.IsEmpty());
    page->OnCopyToCurrent();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, CString(u"No Text!"));
    EXPECT_EQ(Boxes()[0].caption, CString(u"错误"));
    EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_ICONERROR));
    ASSERT_TRUE(qv::Headless().GetClipboardText(text));
    EXPECT_EQ(text, CString(u"P100 改"));
}

TEST_F(AnnotationTest, EditorStoresProductRuleInSettingsWithLineBreaks) {
    // Two characteristics with the same stored name are offered once; hidden ones are offered too.
    Cstic(2, 23, u"A", {{u"again", u"AG"}}, 0, 0);
    Open(2);
    view.editor = [](CDimSettingRequest& r) {
        r.rule = u"N<%A%>\r\n<%B%>";
        r.alignment = 2;
        return TRUE;
    };
    page->OnDimSetting();
    EXPECT_EQ(view.editorSaw.offerItemId, 2);
    ASSERT_EQ(view.editorSaw.names.GetSize(), 2);
    EXPECT_EQ(view.editorSaw.names[0], CString(u"A"));
    EXPECT_EQ(view.editorSaw.names[1], CString(u"B"));
    EXPECT_EQ(view.editorSaw.rule, CString(u"P<%A%>×<%B%>"));
    EXPECT_EQ(CIniFile::GetString(u"DeviceDim", u"2", u"", g_strUserIni), CString(u"N<%A%>$<%B%>"));
    EXPECT_EQ(CIniFile::GetInt(u"DeviceAlign", u"2", -1, g_strUserIni), 2);
    EXPECT_EQ(page->m_strDimText, CString(u"N100\r\nX"));

    // Cancel stores nothing, not even the alignment.
    view.editor = [](CDimSettingRequest& r) {
        r.rule = u"gone";
        r.alignment = 1;
        return FALSE;
    };
    page->OnDimSetting();
    EXPECT_EQ(view.editorSaw.rule, CString(u"N<%A%>\r\n<%B%>"));
    EXPECT_EQ(CIniFile::GetString(u"DeviceDim", u"2", u"", g_strUserIni), CString(u"N<%A%>$<%B%>"));
    EXPECT_EQ(CIniFile::GetInt(u"DeviceAlign", u"2", -1, g_strUserIni), 2);

    // Lone line feeds and carriage returns are line breaks too: the rule stays one settings line.
    view.editor = [](CDimSettingRequest& r) {
        r.rule = u"a\n[common]\rDbConnect=x";
        return TRUE;
    };
    page->OnDimSetting();
    EXPECT_EQ(CIniFile::GetString(u"DeviceDim", u"2", u"", g_strUserIni), CString(u"a$[common]$DbConnect=x"));
    EXPECT_EQ(CIniFile::GetString(u"common", u"DbConnect", u"none", g_strUserIni), CString(u"none"));
}

TEST_F(AnnotationTest, EditorStoresValueRuleInUserDbWithQuotesAndMakesTheFile) {
    Open(2);
    // Looking up the user's rule of a value makes a missing "UserDb.mdb" instead of failing.
    ASSERT_FALSE(std::filesystem::exists(dir / "UserDb.mdb"));
    Click(A, "a two");
    EXPECT_TRUE(std::filesystem::exists(dir / "UserDb.mdb"));
    view.editor = [](CDimSettingRequest& r) {
        r.rule = u"O'Neil <%A%>\r\n'';--";
        return TRUE;
    };
    page->OnDimSetting();
    EXPECT_EQ(view.editorSaw.rule, CString(u"V<%A%>"));
    EXPECT_TRUE(std::filesystem::exists(dir / "UserDb.mdb"));
    EXPECT_EQ(UserRule(212), CString(u"O'Neil <%A%>\r\n'';--"));
    EXPECT_EQ(page->m_strDimText, CString(u"O'Neil 200\r\n'';--"));
    EXPECT_EQ(CIniFile::GetString(u"DeviceDim", u"2", u"", g_strUserIni), CString());
    // The next edit starts from the user's rule and updates the row.
    view.editor = [](CDimSettingRequest& r) {
        r.rule = u"again <%A%>";
        return TRUE;
    };
    page->OnDimSetting();
    EXPECT_EQ(view.editorSaw.rule, CString(u"O'Neil <%A%>\r\n'';--"));
    EXPECT_EQ(UserRule(212), CString(u"again <%A%>"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnnotationTest, UserRulesKeepEveryCharacter) {
    CUserRuleStore store(g_strAppDir + u"UserDb.mdb");
    ASSERT_TRUE(store.Open());
    const char16_t* rules[] = {u"'", u"''", u"a'b'c", u"[x] #1# \"q\" ; -- /* */ %d %s", u"\\ 中文 ×\r\n\t", u"*?_%", u""};
    int id = 1;
    for (const char16_t* rule : rules) {
        ASSERT_TRUE(store.WriteRule(id, rule)) << CString(rule).ToUtf8();
        EXPECT_EQ(store.ReadRule(id), CString(rule).Trim()) << CString(rule).ToUtf8();
        ++id;
    }
    EXPECT_EQ(store.ReadRule(99), CString());
}

TEST_F(AnnotationTest, UserDbFailuresAreReported) {
    Open(2);
    Click(A, "a two");
    // A "UserDb.mdb" whose table lacks the rule column takes no rule: the user is told.
    {
        std::filesystem::remove(dir / "UserDb.mdb");
        ASSERT_TRUE(CreateProductDatabase(g_strAppDir + u"UserDb.mdb", nullptr));
        CADOServer db;
        ASSERT_TRUE(db.OpenAccessDb(g_strAppDir + u"UserDb.mdb", u""));
        ASSERT_TRUE(db.DropColumn(u"CharacteristicValue", u"DimensionRule"));
    }
    view.editor = [](CDimSettingRequest& r) {
        r.rule = u"lost";
        return TRUE;
    };
    qv::Headless().ClearMessageBoxes();
    page->OnDimSetting();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, CString(u"Database write fail! UserDb.mdb "));
    EXPECT_EQ(page->m_strDimText, CString(u"V200"));

    // A "UserDb.mdb" that cannot be opened at all: the connect message, and the product's rule.
    std::filesystem::remove(dir / "UserDb.mdb");
    std::filesystem::create_directory(dir / "UserDb.mdb");
    qv::Headless().ClearMessageBoxes();
    page->BuildDimensionText();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, CString(u"Database connect fail! UserDb.mdb "));
    EXPECT_EQ(page->m_strDimText, CString(u"V200"));
}

}  // namespace
}  // namespace enginetest
