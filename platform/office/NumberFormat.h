// A cell's displayed text: a number through its number format code, the way the spreadsheet
// shows it (General, fixed decimals, thousands separators, percent, scientific, dates and times,
// text "@", literal text, sections for positive;negative;zero;text). Texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace qv::office {

// The longest text a cell shows, in bytes (the spreadsheet's cell holds 32,767 characters): a
// longer text is cut there, a number that would be longer shows as "###".
constexpr std::size_t kMaxShownLength = 32767;

// The format code of a built-in number format id (0 General ... 58) as the spreadsheet shows it
// in Chinese; empty when unknown.
std::string BuiltinNumberFormat(int id);

// v shown through code ("General" or empty = General). A value that is not finite shows as
// "#NUM!"; one the format cannot show (past its range, a date before 1900 or after 9999) as "###"
// ("####" for dates and times).
std::string FormatNumber(double v, const std::string& code);
// A text shown through code: the text section's "@" replaced by the text; without a text
// section the text is shown as it is.
std::string FormatText(const std::string& text, const std::string& code);
// "General" as the spreadsheet shows a number: up to fifteen significant digits; scientific
// with six ("1.23457E+15") from 1e15 up, and for small magnitudes whose decimals would not fit a
// column of usual width ("8.88178E-16").
std::string FormatGeneral(double v);

bool IsDateTimeFormat(const std::string& code);

}  // namespace qv::office
