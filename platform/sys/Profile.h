// The ini profile functions with the Windows rules the program relies on: sections and keys
// match without regard to case, values are trimmed and lose one pair of surrounding quotes,
// a missing file reads as empty and a write creates the file. Files are read in whatever
// encoding they have (UTF-16LE with BOM, UTF-8 with or without BOM, else GBK) and rewritten
// in it; a new file is UTF-8. Paths are resolved as Windows paths (qv::ResolvePath).
// Safe to call from any thread: one lock serialises every file access of these functions.
#pragma once

#include "platform/base/WinTypes.h"

// A null section lists the section names, a null key the keys of the section: each name
// ends with a NUL and the list with a second one; a list cut by the buffer returns size - 2.
// Otherwise the value (or the default, trailing blanks removed) cut to size - 1 characters;
// returns the characters copied.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
// The leading decimal integer of the value (a "0x" prefix reads hexadecimal); the default
// when the key is missing or empty, 0 when the value starts with no number.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// A null key deletes the section, a null value deletes the key; FALSE when the file cannot
// be written or no section is given.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);
// The "key=value" lines of a section, in the list form above.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define WritePrivateProfileString WritePrivateProfileStringW
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesW
#define GetPrivateProfileSection GetPrivateProfileSectionW
