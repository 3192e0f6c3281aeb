// The helpers' message boxes, as the headless host's message-box responder sees them.
#include "tests/platform/win/WinTestSupport.h"

#include "common/UserPrompt.h"

namespace qvtest {
namespace {

using UserPromptTest = WinTest;

// Each row scripts the responder's answer and checks the one recorded box. The text always passes
// through unchanged. Ok and Warning show the given caption, or the application's name when it is
// empty. Both YesNo rows show an empty caption, whatever caption was passed. The result is TRUE
// except for YesNo answered with IDNO.
TEST_F(UserPromptTest, EachStyleIsItsMessageBox) {
    struct Case {
        PromptStyle style;
        const char16_t* caption;
        int answer;
        const char16_t* shownCaption;  // null: the application's name
        UINT type;
        BOOL result;
    };
    const Case cases[] = {
        {PromptStyle::Ok, u"", IDOK, nullptr, MB_OK, TRUE},
        {PromptStyle::Ok, u"下载", IDOK, u"下载", MB_OK, TRUE},
        {PromptStyle::Warning, u"软件", IDOK, u"软件", MB_ICONWARNING, TRUE},
        {PromptStyle::Warning, u"", IDOK, nullptr, MB_ICONWARNING, TRUE},
        {PromptStyle::YesNo, u"ignored", IDYES, u"", MB_YESNO, TRUE},
        {PromptStyle::YesNo, u"", IDNO, u"", MB_YESNO, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.style) << " " << CString(c.caption).ToUtf8());
        // Clearing per row makes the size check below count only this row's box.
        Host().ClearMessageBoxes();
        Host().SetMessageBoxResponder([&](const qv::MessageBoxRecord&) { return c.answer; });
        EXPECT_EQ(c.result, ShowPrompt(u"文本", c.caption, c.style));
        ASSERT_EQ(1u, Host().MessageBoxes().size());
        const qv::MessageBoxRecord& box = Host().MessageBoxes()[0];
        EXPECT_EQ(CString(u"文本"), box.text);
        EXPECT_EQ(c.shownCaption ? CString(c.shownCaption) : CString(AfxGetAppName()), box.caption);
        EXPECT_EQ(c.type, box.type);
    }
}

}  // namespace
}  // namespace qvtest
