// The number-format engine over (format code, value) pairs: every value under every code gives a
// defined text within a cell's length, "#NUM!" for a value that is not finite; a text under any
// code is no longer than a cell either. The input is the value as C reads it ("1e999", "nan",
// "0x1p-1074"), a line break, the code, a line break and the text.
#include "platform/office/NumberFormat.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t firstBreak = input.find('\n');
    const std::string valueText = input.substr(0, firstBreak);
    std::string code, text;
    if (firstBreak != std::string::npos) {
        const std::size_t secondBreak = input.find('\n', firstBreak + 1);
        code = input.substr(firstBreak + 1, secondBreak == std::string::npos ? std::string::npos : secondBreak - firstBreak - 1);
        if (secondBreak != std::string::npos) text = input.substr(secondBreak + 1);
    }
    const double value = std::strtod(valueText.c_str(), nullptr);

    const std::string shown = qv::office::FormatNumber(value, code);
    if (shown.size() > qv::office::kMaxShownLength) fuzz::Fail("a number's text is longer than a cell: " + std::to_string(shown.size()));
    if (!std::isfinite(value) && shown != "#NUM!") fuzz::Fail("a value that is not finite shows as \"" + shown.substr(0, 80) + "\"");
    const std::string general = qv::office::FormatGeneral(value);
    if (general.empty() || general.size() > 24) fuzz::Fail("General shows \"" + general + "\"");
    const std::string shownText = qv::office::FormatText(text, code);
    if (shownText.size() > qv::office::kMaxShownLength) fuzz::Fail("a text's text is longer than a cell: " + std::to_string(shownText.size()));
    qv::office::IsDateTimeFormat(code);
    return 0;
}
