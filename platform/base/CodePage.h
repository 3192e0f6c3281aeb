// Conversions between UTF-16, UTF-8 and the "ANSI" code page (GBK, code page 936).
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>

namespace qv {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends the UTF-8 form of one code point (not a surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);
// Bytes of the given code page to UTF-16. Invalid sequences become U+FFFD.
std::u16string BytesToUtf16(std::string_view bytes, UINT codePage);
// UTF-16 to bytes of the given code page; characters it lacks become '?'.
std::string Utf16ToBytes(std::u16string_view utf16, UINT codePage);
// True when bytes form valid UTF-8 (used to sniff the encoding of text files).
bool IsValidUtf8(std::string_view bytes);

}  // namespace qv

// The Win32 conversion calls, with their buffer conventions: a source length of -1 means
// "up to and including the terminating NUL"; a destination size of 0 asks for the size needed.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcBytes, char16_t* dst, int dstChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcChars, char* dst, int dstBytes,
                        const char* defaultChar, BOOL* usedDefaultChar);
