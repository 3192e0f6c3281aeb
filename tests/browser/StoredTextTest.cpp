#include "browser/COutLookItem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A stored text reads back as given, whatever its length (empty, within the string's own room,
// beyond it, beyond a whole block of the store); copies are texts of their own, a moved-from text
// is empty, and texts released in any order leave the others intact.
TEST(StoredText, TextsReadBackAndOutliveTheirNeighbours) {
    const std::u16string longText(3u << 20, u'长');
    const std::vector<CString> cases = {CString(), CString(u"产品"), CString(u"产品 52011"), CString(u"a\tb  "),
                                        CString(longText)};
    for (const CString& text : cases) {
        StoredText stored(text);
        EXPECT_EQ(stored.GetLength(), text.GetLength());
        EXPECT_EQ(CString(stored), text);
        EXPECT_EQ(stored.IsEmpty(), text.IsEmpty());
        EXPECT_EQ(stored.GetString()[stored.GetLength()], u'\0') << "terminated";
        StoredText copy(stored);
        StoredText moved(std::move(stored));
        EXPECT_TRUE(stored.IsEmpty());
        EXPECT_EQ(CString(copy), text);
        EXPECT_EQ(CString(moved), text);
    }

    std::vector<StoredText> names;
    for (int i = 0; i < 200000; ++i) names.emplace_back(CString(u"文件夹 ") + CString(std::u16string(1, static_cast<char16_t>(u'A' + i % 26))));
    for (size_t i = 0; i < names.size(); i += 2) names[i] = StoredText();  // every other one gone
    for (size_t i = 1; i < names.size(); i += 2) ASSERT_EQ(CString(names[i]), CString(u"文件夹 ") + CString(std::u16string(1, static_cast<char16_t>(u'A' + i % 26))));
    names.clear();
    StoredText after(u"又一个");
    EXPECT_EQ(CString(after), CString(u"又一个"));
}

}  // namespace
