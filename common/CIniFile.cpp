#include "common/CIniFile.h"

#include "platform/sys/FileStore.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/TextLines.h"
#include "platform/sys/Profile.h"
#include "platform/win/CWnd.h"

#include <charconv>
#include <climits>
#include <string>
#include <vector>

namespace {

CString ReadValue(const CString& section, const CString& key, const CString& defaultValue, const CString& file,
                  DWORD bufferSize) {
    if (section.IsEmpty()) return defaultValue;
    std::vector<char16_t> buffer(bufferSize, 0);
    GetPrivateProfileStringW(section, key, u"", buffer.data(), bufferSize, file);
    CString value(buffer.data());
    return value.IsEmpty() ? defaultValue : value;
}

// The ASCII text of the leading number of value after blanks, as the C runtime reads it.
std::string LeadingNumber(const CString& value, bool allowFraction) {
    std::string text;
    int i = 0;
    const int n = value.GetLength();
    while (i < n && qv::IsSpaceChar(value[i])) ++i;
    if (i < n && (value[i] == u'-' || value[i] == u'+')) text += static_cast<char>(value[i++]);
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = value[i];
        if (c >= u'0' && c <= u'9') {
            text += static_cast<char>(c);
        } else if (allowFraction && c == u'.' && !point) {
            point = true;
            text += '.';
        } else if (allowFraction && (c == u'e' || c == u'E') && text.find_first_of("0123456789") != std::string::npos) {
            // An exponent counts only when digits follow it.
            std::string exponent = "e";
            int j = i + 1;
            if (j < n && (value[j] == u'-' || value[j] == u'+')) exponent += static_cast<char>(value[j++]);
            if (j < n && value[j] >= u'0' && value[j] <= u'9') {
                while (j < n && value[j] >= u'0' && value[j] <= u'9') exponent += static_cast<char>(value[j++]);
                text += exponent;
            }
            break;
        } else {
            break;
        }
    }
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    return text;
}

// The file's lines, each trimmed as it is asked for: a file of millions of lines is never held
// as millions of texts.
class CTrimmedLines {
public:
    explicit CTrimmedLines(const CString& file) : m_opened(qv::ReadTextLines(qv::ResolvePath(file), m_text)) {}
    bool Opened() const { return m_opened; }
    size_t size() const { return m_text.size(); }
    CString operator[](size_t i) const {
        CString line(m_text[i]);
        line.Trim();
        return line;
    }

private:
    qv::TextLines m_text;
    bool m_opened;
};

bool BeginsWith(const CString& line, const CString& prefix) { return line.Left(prefix.GetLength()) == prefix; }

}  // namespace

CString CIniFile::GetString(CString section, CString key, CString defaultValue, CString file) {
    return ReadValue(section, key, defaultValue, file, 26000);
}

CString GetIniStringShort(CString section, CString key, CString defaultValue, CString file) {
    return ReadValue(section, key, defaultValue, file, 260);
}

int CIniFile::GetInt(CString section, CString key, int defaultValue, CString file) {
    const CString value = GetString(section, key, CString(), file);
    if (value.IsEmpty()) return defaultValue;
    const std::string text = LeadingNumber(value, false);
    long long number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec == std::errc::result_out_of_range) return text[0] == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc()) return 0;
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

double CIniFile::GetDouble(CString section, CString key, double defaultValue, CString file) {
    const CString value = GetString(section, key, CString(), file);
    if (value.IsEmpty()) return defaultValue;
    const std::string text = LeadingNumber(value, true);
    double number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() ? number : 0.0;
}

BOOL CIniFile::WriteString(CString section, CString key, CString value, CString file) {
    if (section.IsEmpty()) return FALSE;
    // Keys and values often come from catalogue texts: one of a million characters would make
    // the settings file megabytes that every later read goes through.
    if (section.GetLength() > kMaxNameLength || key.GetLength() > kMaxNameLength || value.GetLength() > kMaxValueLength) return FALSE;
    return WritePrivateProfileStringW(section, key, value, file) ? TRUE : FALSE;
}

BOOL SetIniString(CString section, CString key, CString value, CString file) {
    return CIniFile::WriteString(section, key, value, file);
}

BOOL CIniFile::WriteInt(CString section, CString key, int value, CString file) {
    CString text;
    text.Format(u"%d", value);
    return WriteString(section, key, text, file);
}

BOOL CIniFile::WriteDouble(CString section, CString key, double value, CString file) {
    CString text;
    text.Format(u"%f", value);
    return WriteString(section, key, text, file);
}

// Each kept line is written back trimmed and followed by a line feed, in the file's encoding;
// the file is replaced as a whole, never cut (FileStore.h).
BOOL CIniFile::DeleteSection(CString section, CString file) {
    const std::string path = qv::ResolvePath(file);
    qv::TextLines text;
    if (!qv::ReadTextLines(path, text)) return FALSE;
    const CString header = u"[" + section + u"]";
    bool removing = false;
    bool removed = false;
    for (size_t i = 0; i < text.size();) {
        CString line(text[i]);
        line.Trim();
        if (BeginsWith(line, header)) {
            removing = removed = true;
        } else if (removing && !line.IsEmpty() && line[0] == u'[') {
            removing = false;
        }
        if (removing) {
            text.Erase(i);
            continue;
        }
        if (line != CString(text[i])) text.Set(i, line.str());
        ++i;
    }
    if (!removed) {
        qv::SweepStaleTemporaries(path);
        return TRUE;
    }
    text.EndEveryLineWith(u"\n");
    return qv::WriteSettingsFile(path, text.Serialize()) ? TRUE : FALSE;
}

BOOL CIniFile::GetSectionEntries(CStringArray& keys, CStringArray& values, CString section, CString file) {
    keys.RemoveAll();
    values.RemoveAll();
    const CTrimmedLines lines(file);
    if (!lines.Opened()) return FALSE;
    const CString header = u"[" + section + u"]";
    size_t i = 0;
    while (i < lines.size() && !BeginsWith(lines[i], header)) ++i;
    for (++i; i < lines.size(); ++i) {
        const CString line = lines[i];
        if (line.IsEmpty()) continue;
        if (line[0] == u'[') break;
        const int eq = line.Find(u'=');
        CString key = eq < 0 ? CString() : line.Left(eq);
        CString value = eq < 0 ? line : line.Mid(eq + 1);
        keys.Add(key.Trim());
        values.Add(value.Trim());
    }
    return TRUE;
}

BOOL CIniFile::GetSectionMap(CMapStringToString* map, CString section, CString file) {
    CStringArray keys, values;
    // An unreadable file leaves both arrays empty: the map simply gets nothing.
    GetSectionEntries(keys, values, section, file);
    if (keys.GetSize() != values.GetSize()) return FALSE;
    if (map)
        for (int i = 0; i < keys.GetSize(); ++i) (*map)[keys[i]] = values[i];
    return TRUE;
}

BOOL CIniFile::GetSectionNames(CStringArray& names, CString file) {
    names.RemoveAll();
    const CTrimmedLines lines(file);
    if (!lines.Opened()) return FALSE;
    for (size_t i = 0; i < lines.size(); ++i) {
        const CString line = lines[i];
        if (line.GetLength() > 2 && line[0] == u'[' && line[line.GetLength() - 1] == u']')
            names.Add(line.Mid(1, line.GetLength() - 2));
    }
    return TRUE;
}

namespace {

// The section of a window's placement: the one given, else the window's caption.
CString PlacementSection(CWnd* pWnd, const CString& section) {
    if (!section.IsEmpty()) return section;
    CString caption;
    pWnd->GetWindowText(caption);
    return caption;
}

}  // namespace

BOOL CIniFile::SaveWindowPlacement(CWnd* pWnd, CString file, BOOL bWithSize, CString section) {
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    section = PlacementSection(pWnd, section);
    if (section.IsEmpty()) return FALSE;
    CRect window;
    CRect client;
    pWnd->GetWindowRect(&window);
    pWnd->GetClientRect(&client);
    // A minimised window has no client area; its place is not the one to come back to.
    if (client.Width() < 1 || client.Height() < 1) return FALSE;
    // A maximised window is stored as its normal rectangle and the state beside it: the
    // maximised rectangle reaches past the screen (frame included) and would be refused on the
    // next start, which would then lose both the size the user chose and the maximised state.
    // (Read from the style: the main windows save while being destroyed.)
    const BOOL maximized = (pWnd->GetStyle() & WS_MAXIMIZE) != 0;
    if (maximized) {
        WINDOWPLACEMENT placement;
        if (::GetWindowPlacement(pWnd->GetSafeHwnd(), &placement)) window = placement.rcNormalPosition;
    }
    WriteInt(section, u"X", window.left, file);
    WriteInt(section, u"Y", window.top, file);
    if (bWithSize) {
        WriteInt(section, u"CX", window.Width(), file);
        WriteInt(section, u"CY", window.Height(), file);
    }
    WriteInt(section, u"Maximized", maximized ? 1 : 0, file);
    return TRUE;
}

BOOL CIniFile::RestoreWindowPlacement(CWnd* pWnd, CString file, BOOL bWithSize, CString section) {
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    section = PlacementSection(pWnd, section);
    if (section.IsEmpty()) return FALSE;
    const int x = GetInt(section, u"X", 0, file);
    const int y = GetInt(section, u"Y", 0, file);
    const int cx = GetInt(section, u"CX", 0, file);
    const int cy = GetInt(section, u"CY", 0, file);
    // A place saved on a larger screen would put the window partly out of reach.
    if (x + cx > ::GetSystemMetrics(SM_CXFULLSCREEN) || y + cy > ::GetSystemMetrics(SM_CYFULLSCREEN)) return FALSE;
    CRect window;
    pWnd->GetWindowRect(&window);
    if (!bWithSize) {
        if (x >= 0 && y >= 0) pWnd->MoveWindow(x, y, window.Width(), window.Height());
    } else if (x >= 0 && y >= 0 && cx > 0 && cy > 0) {
        // A stored size smaller in both directions than the window is now comes from an older,
        // smaller layout; applying it would squeeze the controls below the size they were laid
        // out for, so the window is left as it is.
        if (window.Width() > cx && window.Height() > cy) return FALSE;
        pWnd->MoveWindow(x, y, cx, cy);
    }
    // Maximised again over the normal place just given, which it goes back to when restored.
    if (GetInt(section, u"Maximized", 0, file) != 0) pWnd->ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}
