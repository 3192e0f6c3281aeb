// Reading and writing the program's settings files. Argument order is always (section, key,
// value or default, file); the file is a full path.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CWnd;

class CIniFile {
public:
    CIniFile() = default;
    virtual ~CIniFile() = default;

    // An empty section returns the default without reading; a missing key and an empty value
    // both return the default. Values longer than 25,999 characters are cut.
    static CString GetString(CString section, CString key, CString defaultValue, CString file);
    // The leading decimal integer of the value; the default when the value is empty.
    static int GetInt(CString section, CString key, int defaultValue, CString file);
    // The leading decimal number of the value; the default when the value is empty.
    static double GetDouble(CString section, CString key, double defaultValue, CString file);
    // The longest section name or key and the longest value a write takes (a longer value
    // could not be read back whole).
    static constexpr int kMaxNameLength = 1024;
    static constexpr int kMaxValueLength = 25999;
    // An empty section, or a section, key or value past the lengths above, writes nothing and
    // returns FALSE.
    static BOOL WriteString(CString section, CString key, CString value, CString file);
    static BOOL WriteInt(CString section, CString key, int value, CString file);
    static BOOL WriteDouble(CString section, CString key, double value, CString file);

    // Position (and with size the outer size) of a window under keys "X", "Y", "CX", "CY" of the
    // section, which is the window's caption when empty. Nothing is saved for a window without a
    // handle or caption, or a minimised one.
    static BOOL SaveWindowPlacement(CWnd* pWnd, CString file, BOOL bWithSize, CString section);
    // Moves the window to the saved place unless it would reach past the full-screen client area
    // (then FALSE, the window left alone); stored values out of range move nothing.
    static BOOL RestoreWindowPlacement(CWnd* pWnd, CString file, BOOL bWithSize, CString section);

    // Text-level helpers: the file is read line by line, each line trimmed; a line is the
    // header of section when it begins with "[" + section + "]", case-sensitively.
    static BOOL DeleteSection(CString section, CString file);
    static BOOL GetSectionEntries(CStringArray& keys, CStringArray& values, CString section, CString file);
    static BOOL GetSectionMap(CMapStringToString* map, CString section, CString file);
    static BOOL GetSectionNames(CStringArray& names, CString file);
};

// As CIniFile::GetString, with a buffer of 260 characters (at most 259 returned).
CString GetIniStringShort(CString section, CString key, CString defaultValue, CString file);
// As CIniFile::WriteString.
BOOL SetIniString(CString section, CString key, CString value, CString file);
