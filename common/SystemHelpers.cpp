#include "common/SystemHelpers.h"

#include "platform/sys/CFile.h"
#include "platform/sys/CStdioFile.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/ToolHelp.h"

#include <vector>

namespace {

int g_nWindowsVersionCode = 0;

// Version record of the system as this program sees it.
struct VersionInfo {
    DWORD platformId;
    DWORD major;
    DWORD minor;
};
constexpr DWORD kPlatformWin32s = 0;
constexpr DWORD kPlatformWindows = 1;
constexpr DWORD kPlatformNT = 2;

int VersionCode(const VersionInfo& v) {
    switch (v.platformId) {
    case kPlatformWin32s: return 1;
    case kPlatformWindows:
        if (v.major == 4 && v.minor == 10) return 3;
        if (v.major == 4 && v.minor == 90) return 4;
        return 2;
    case kPlatformNT:
        if (v.major == 4) return 6;
        if (v.major == 5 && v.minor == 0) return 7;
        if (v.major == 5 && v.minor == 1) return 8;
        return 5;
    default: return 0;
    }
}

// Splits a Windows command-line text into arguments: blanks separate outside double quotes;
// 2n backslashes before a quote stand for n backslashes and the quote opens or closes a
// quoted run, 2n+1 for n backslashes and a literal quote; other backslashes are literal.
std::vector<CString> SplitCommandLine(const CString& text) {
    std::vector<CString> arguments;
    CString current;
    bool inArgument = false, quoted = false;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\\') {
            int count = 0;
            while (i < n && text[i] == u'\\') ++count, ++i;
            if (i < n && text[i] == u'"') {
                current += CString(u'\\', count / 2);
                if (count % 2) {
                    current += u'"';
                } else {
                    quoted = !quoted;
                }
            } else {
                current += CString(u'\\', count);
                --i;
            }
            inArgument = true;
        } else if (c == u'"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (inArgument) arguments.push_back(current);
            current.Empty();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

// One argument of an Exec line: quoted when it holds a reserved character, with the
// characters that stay special inside quotes escaped; "%" doubled, as field codes use it.
CString QuoteExecArgument(const CString& argument) {
    static const char16_t reserved[] = u" \t\n\"'\\><~|&;$*?#()`";
    CString quoted;
    const bool needsQuotes = argument.IsEmpty() || argument.FindOneOf(reserved) >= 0;
    for (int i = 0; i < argument.GetLength(); ++i) {
        const char16_t c = argument[i];
        if (c == u'%') {
            quoted += u"%%";
            continue;
        }
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) quoted += u'\\';
        quoted += c;
    }
    return needsQuotes ? u'"' + quoted + u'"' : quoted;
}

// The string-value escapes of a desktop entry, applied to every value written.
CString EscapeValue(const CString& value) {
    CString escaped;
    for (int i = 0; i < value.GetLength(); ++i) {
        switch (const char16_t c = value[i]) {
        case u'\\': escaped += u"\\\\"; break;
        case u'\n': escaped += u"\\n"; break;
        case u'\t': escaped += u"\\t"; break;
        case u'\r': escaped += u"\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

void ListProcessNames(CStringArray* out) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        out->Add(entry.szExeFile);
    CloseHandle(snapshot);
}

BOOL IsProcessRunning(CString name) {
    CStringArray names;
    ListProcessNames(&names);
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i] == name) return TRUE;
    return FALSE;
}

int GetWindowsVersionCode() {
    if (g_nWindowsVersionCode != 0) return g_nWindowsVersionCode;
    g_nWindowsVersionCode = VersionCode({kPlatformNT, 10, 0});
    return g_nWindowsVersionCode;
}

BOOL CreateShellShortcut(CString target, CString shortcutFile, CString arguments, CString workingFolder,
                         CString iconFile) {
    // A longer name would be cut, and the shortcut written under another name.
    if (target.IsEmpty() || shortcutFile.IsEmpty() || shortcutFile.GetLength() >= MAX_PATH) return FALSE;
    if (shortcutFile.Right(4).CompareNoCase(u".lnk") == 0)
        shortcutFile = shortcutFile.Left(shortcutFile.GetLength() - 4) + u".desktop";

    CString exec = QuoteExecArgument(qv::PathOnDisk(target));
    for (const CString& argument : SplitCommandLine(arguments)) exec += u' ' + QuoteExecArgument(argument);
    CString name = shortcutFile;
    name.Replace(u'/', u'\\');
    name = name.Mid(name.ReverseFind(u'\\') + 1);
    const int dot = name.ReverseFind(u'.');
    if (dot > 0) name = name.Left(dot);

    CString text = u"[Desktop Entry]\nType=Application\n";
    text += u"Name=" + EscapeValue(name) + u"\n";
    text += u"Exec=" + EscapeValue(exec) + u"\n";
    if (!workingFolder.IsEmpty()) text += u"Path=" + EscapeValue(qv::PathOnDisk(workingFolder)) + u"\n";
    if (!iconFile.IsEmpty()) text += u"Icon=" + EscapeValue(qv::PathOnDisk(iconFile)) + u"\n";

    CStdioFile file;
    if (!file.Open(shortcutFile, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return FALSE;
    try {
        file.WriteString(text);
        file.Close();
    } catch (const CFileException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL RebootWindows() { return FALSE; }
