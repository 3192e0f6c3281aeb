// The ini profile functions with the Windows rules the program relies on: sections and keys
// match without regard to case, values are trimmed and lose one pair of surrounding quotes,
// lines end at CR LF, LF or a lone CR, a line without "=" is no key (not listed, and its
// look-up gives the default), a missing file reads as empty and a write creates the file (a
// delete too, an empty one). Encodings and line-by-line rewriting as in TextLines.h: lines a write does not change
// keep their bytes. A write replaces the file atomically, and under a program folder its users
// cannot write it goes to their per-user copy, which reads then prefer (FileStore.h). A parsed
// file is kept while it is unchanged on disk (same file, size and times).
// Paths are resolved as Windows paths (qv::ResolvePath).
// Safe to call from any thread: one lock serialises every file access of these functions.
#pragma once

#include "platform/base/WinTypes.h"

// A null section lists the section names, a null key the keys of the section: each name
// ends with a NUL and the list with a second one; a list cut by the buffer returns size - 2.
// The section names need one unit more than they fill (an exact fit is cut), and none write
// only buffer[0].
// Otherwise the value (or the default, trailing blanks removed) cut to size - 1 characters;
// returns the characters copied.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
// The leading decimal integer of the value (a "0x" prefix reads hexadecimal); the default
// when the key is missing or empty, 0 when the value starts with no number.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// A null key deletes the section, a null value deletes the key; FALSE when the file cannot
// be written or no section is given, and (ERROR_INVALID_PARAMETER) for anything that would
// become a line of its own: a line break in the section, key or value, "]" in the section,
// "=" in the key or a key starting with "[" or ";".
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);
// The "key=value" lines of a section, in the list form above.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define WritePrivateProfileString WritePrivateProfileStringW
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesW
#define GetPrivateProfileSection GetPrivateProfileSectionW
