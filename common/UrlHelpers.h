// URL encoding, percent and "\U+" escapes, hexadecimal digits, spreadsheet column letters and
// code-page conversions. Functions returning a new C buffer allocate it with new[]; the caller
// frees it with delete[].
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"

#include <string>

// UTF-8 percent encoding of an HTTP request text; blanks become "+".
CString UrlEncode(CString text);
CString UrlEncodeLowBytes(CString text);
char16_t* EscapeNonAlnum(const char16_t* text, int length = 0);
char16_t* UnescapePercent(const char16_t* text, int length = 0);
char16_t* DecodeUnicodeEscapes(const char16_t* text);
int HexPairValue(char16_t high, char16_t low);
char16_t HexDigitChar(int value);
void HexToBytes(CString hex, CByteArray* out);
// "A".."Z", "AA".."ZZ" for 1..702; empty text outside that range.
CString ColumnLetters(int column);
std::string ConvertCodePage(const std::string& bytes, UINT sourceCodePage, UINT targetCodePage);
int AnsiToWide(const char* ansi, char16_t** out);
int WideToAnsiBuffer(CString text, char* buffer, int size);
CString ShiftTextUp(CString text);
CString ShiftTextDown(CString text);
