// What an order form's placeholders become: the case rules and cells holding several of them.
#include "configurator/OrderForm.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderFormText, PlaceholdersBecomeValuesTicksOrNothing) {
    const std::vector<OrderFormChoice> choices{{u"Pole", u"3P"}, {u"Amps", u"16A"}};
    struct Case {
        const char16_t* text;
        const char16_t* filled;
    } cases[] = {
        {u"%Pole%", u"3P"},
        {u"%POLE%", u"3P"},                         // names match without regard to case
        {u"%Pole=3P%", u"√"},
        {u"%pole=3p%", u"√"},                       // so do the ticks
        {u"%Pole=2P%", u""},                        // a value not chosen: nothing
        {u"%POLE=2P%", u"%POLE=2P%"},               // found only by its prefix as written
        {u"%Other%", u"%Other%"},                   // no choice: the placeholder stays
        {u"%Other=x%", u"%Other=x%"},
        {u"%Pole% / %Amps%", u"3P / 16A"},          // every placeholder of a cell
        {u"%Pole=2P% 2P %Pole=3P% 3P %Pole=4P% 4P", u" 2P √ 3P  4P"},
        {u"%Pole%%Pole=3P%%Amps=6A%", u"3P√"},
        {u"%Pole=2P", u"%Pole=2P"},                 // no closing %: left alone
        {u"%POLE=2P% %Pole=2P%", u" "},             // one found by its prefix goes in any case
        {u"%Po%Pole=2P%le=4P%x", u"x"},             // so does one that a removal joins together
        {u"%Pole=1%%Pole=2%%Amps=3%-%Pole=1%", u"-"},
        {u"plain text", u"plain text"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(FillOrderFormText(c.text, choices), CString(c.filled)) << CString(c.text).ToUtf8();
}

TEST(OrderFormText, ManyCheckPlaceholdersInOneCellAreAllRemoved) {
    CString text, filled;
    for (int i = 0; i < 5000; ++i) {
        CString piece;
        piece.Format(u"%%Pole=%dP%%%d,", i, i);
        text += piece;
        piece.Format(u"%d,", i);
        filled += piece;
    }
    EXPECT_TRUE(FillOrderFormText(text, {{u"Pole", u"X"}}) == filled);
    // A name holding the sign: what its prefix finds ends at that sign.
    EXPECT_EQ(FillOrderFormText(u"%a%b=1% %A%", {{u"a%b", u"x"}}), CString(u"b=1% "));
}

TEST(OrderFormText, WordWildcardsInANameAreTakenLiterally) {
    EXPECT_EQ(EscapeWordWildcards(u"额定电流(A)"), CString(u"额定电流\\(A\\)"));
    EXPECT_EQ(EscapeWordWildcards(u"a*b?[c]{1}<>@!\\"), CString(u"a\\*b\\?\\[c\\]\\{1\\}\\<\\>\\@\\!\\\\"));
    EXPECT_EQ(EscapeWordWildcards(u"极数"), CString(u"极数"));
}

}  // namespace
