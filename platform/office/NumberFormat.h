// A cell's displayed text: a number through its number format code, the way the spreadsheet
// shows it (General, fixed decimals, thousands separators, percent, scientific, dates and times,
// text "@", literal text, sections for positive;negative;zero;text). Texts are UTF-8.
#pragma once

#include <string>

namespace qv::office {

// The format code of a built-in number format id (0 General ... 58) as the spreadsheet shows it
// in Chinese; empty when unknown.
std::string BuiltinNumberFormat(int id);

// v shown through code ("General" or empty = General).
std::string FormatNumber(double v, const std::string& code);
// A text shown through code: the text section's "@" replaced by the text; without a text
// section the text is shown as it is.
std::string FormatText(const std::string& text, const std::string& code);
// "General" as the spreadsheet shows a number in a cell of usual width: at most ten
// significant digits, scientific for very large and very small magnitudes.
std::string FormatGeneral(double v);

bool IsDateTimeFormat(const std::string& code);

}  // namespace qv::office
