// Text of an Access catalogue on its whole road: imported, queried, shown in a list and copied
// from an edit field, with Chinese text of a Jet 3 file and characters beyond U+FFFF.
#include "tests/platform/win/WinTestSupport.h"

#include "data/CADOServer.h"
#include "data/DbMessage.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <utility>

namespace qvtest {
namespace {

namespace fs = std::filesystem;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

void Ignore(const CString&, const CString&) {}

class AccessTextRoadTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
        SetDbMessageSink(Ignore);
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_POPUP | WS_VISIBLE, 10, 10, 420, 320, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 400, 200), &page, 10));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 210, 400, 232), &page, 11));
    }
    void TearDown() override {
        SetDbMessageSink(nullptr);
        WinTest::TearDown();
    }
    // The first value of the statement as the list shows it and as the edit field copies it.
    std::pair<CString, CString> ShownAndCopied(CADOServer& db, const CString& sql) {
        list.DeleteAllItems();
        while (list.DeleteColumn(0)) {
        }
        EXPECT_EQ(db.FillListCtrl(sql, &list), 1) << sql.ToUtf8() << "\n" << db.LastError.ToUtf8();
        const CString shown = list.GetItemText(0, 0);
        edit.SetWindowText(shown);
        edit.SetSel(0, -1);
        edit.SendMessage(WM_COPY);
        CString copied;
        Host().GetClipboardText(copied);
        return {shown, copied};
    }
    TempDir cache, dir;
    CWnd page;
    CListCtrl list;
    CEdit edit;
};

TEST_F(AccessTextRoadTest, ChineseJet3TextAndCharactersBeyondTheBasicPlane) {
    // A Jet 3 file as Chinese Windows writes it, made from a Western one: its header declares code
    // page 936 (the header is enciphered with a fixed key stream, so changing the plain value
    // changes the stored bytes alike) and a text value is "电缆型1" in GBK.
    std::string bytes = ReadFile(RealTestData() / "access" / "jet3-types.mdb");
    bytes[0x3C] = static_cast<char>(bytes[0x3C] ^ ((1252 ^ 936) & 0xFF));
    bytes[0x3D] = static_cast<char>(bytes[0x3D] ^ ((1252 ^ 936) >> 8));
    bytes.replace(bytes.find("abcdefg"), 7, std::string("\xB5\xE7\xC0\xC2\xD0\xCD" "1", 7));
    WriteFile(dir / "Catalog.mdb", bytes);
    struct Case { fs::path file; const char16_t* sql; const char16_t* text; };
    const Case cases[] = {
        {dir / "Catalog.mdb", u"SELECT A FROM Table1 WHERE A = '电缆型1'", u"电缆型1"},
        {RealTestData() / "access-more" / "testEmoticonsV2010.accdb", u"SELECT data FROM data WHERE key = 128512", u"a\U0001F600a"},
        {RealTestData() / "access-more" / "testEmoticonsV2010.accdb", u"SELECT data FROM data WHERE data LIKE '%\U0001F64F%'", u"a\U0001F64Fa"},
    };
    for (const Case& c : cases) {
        CADOServer db;
        ASSERT_EQ(db.OpenAccessDb(U(c.file), u""), 1) << db.LastError.ToUtf8();
        const auto [shown, copied] = ShownAndCopied(db, c.sql);
        EXPECT_EQ(shown, CString(c.text)) << shown.ToUtf8();
        EXPECT_EQ(copied, CString(c.text)) << copied.ToUtf8();
    }
}

}  // namespace
}  // namespace qvtest
