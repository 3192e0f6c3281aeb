// The string, URL, Base64 and format helpers: any text and any format give a defined result.
// Base64 round trips lose nothing; a case-insensitive replacement with a NUL inside terminates.
#include "common/Base64.h"
#include "common/StringHelpers.h"
#include "common/UrlHelpers.h"
#include "platform/base/CodePage.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const CString a = fuzz::Text(in.ConsumeRandomLengthString(64));
    std::u16string findWithNul = fuzz::Text(in.ConsumeRandomLengthString(8)).str();
    if (in.ConsumeBool()) findWithNul.insert(findWithNul.begin(), u'\0');
    const CString replacement = fuzz::Text(in.ConsumeRandomLengthString(8));
    const std::u16string format = fuzz::Text(in.ConsumeRandomLengthString(32)).str();
    const int i = in.ConsumeIntegral<int>();
    const long long ll = in.ConsumeIntegral<long long>();
    double d = 0;
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    std::memcpy(&d, &bits, sizeof d);
    const CString rest = fuzz::Text(in.ConsumeRemainingBytesAsString());

    // Replacement over texts with NULs in them.
    std::u16string withNul = a.str();
    withNul.insert(withNul.size() / 2, 1, u'\0');
    const CString replaced = ReplaceNoCase(CString(withNul), CString(findWithNul), replacement);
    if (replaced.GetLength() > static_cast<int>(withNul.size()) * (replacement.GetLength() + 1) + 1)
        fuzz::Fail("ReplaceNoCase grew beyond its replacements");

    // Base64: what the encoder writes (line breaks included) reads back whole, for every text
    // the ANSI code page holds without a NUL.
    const std::string ansi = qv::Utf16ToBytes(rest.str(), CP_ACP);
    const CString held(qv::BytesToUtf16(ansi, CP_ACP));
    if (held == rest && Base64Decode(Base64Encode(rest)) != rest) fuzz::Fail("a Base64 round trip lost text");
    (void)Base64Decode(rest);

    (void)UrlEncode(rest);
    (void)UrlEncodeLowBytes(a);
    CStringArray parts;
    SplitString(&parts, rest, a);
    (void)CompareNatural(a, rest, in.ConsumeBool());
    (void)MatchWildcardList(a, rest, TRUE);

    // Every format with every kind of argument.
    CString out;
    out.Format(format.c_str(), i, d, ll, a, "narrow", d, i, u'x');
    out.Format(format.c_str(), d, d, d, d);
    out.Format(format.c_str());
    if (out.GetLength() > 2'000'000) fuzz::Fail("a format grew beyond its limits");
    return 0;
}
