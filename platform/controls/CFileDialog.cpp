/*
 * Open and save dialog built on the host's file chooser. The constructor fills m_ofn from its
 * arguments and points it at buffers this object owns. DoModal turns m_ofn into a request for
 * qv::GetHost().ChooseFiles and writes the answer back into m_ofn.lpstrFile in the Windows layout.
 * The getters parse that buffer again on each call. Callers may change m_ofn between construction
 * and DoModal (title, initial folder, their own file buffer), and DoModal uses those changes.
 */
#include "platform/controls/CFileDialog.h"

#include "platform/win/Host.h"
#include "platform/win/WinApi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// Size of the file buffer in characters, terminator included; a longer initial name is cut to 259
// characters.
constexpr DWORD kDefaultBuffer = 260;

// The part after the last slash of either kind, so "C:\a\x.txt" gives "x.txt"; a path with no
// slash is returned whole.
CString NameOf(const CString& path) {
    int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return path.Mid(slash + 1);
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_bOpenFileDialog(openFileDialog),
      m_filter(filter ? filter : u""),
      m_defaultExtension(defaultExtension ? defaultExtension : u"") {
    m_pParentWnd = parent;
    m_filterZeros = m_filter.str();
    // Turns "Text|*.txt|" into the '\0'-separated pairs that m_ofn.lpstrFilter expects, while
    // m_filter keeps the '|' form that is passed to the host.
    std::replace(m_filterZeros.begin(), m_filterZeros.end(), u'|', u'\0');
    m_fileBuffer.assign(kDefaultBuffer, u'\0');
    if (fileName) {
        CString name(fileName);
        // Copies at most 259 characters, so the last character of the buffer stays '\0' and the
        // name stays terminated.
        std::copy_n(name.GetString(), std::min<int>(name.GetLength(), static_cast<int>(kDefaultBuffer) - 1), m_fileBuffer.begin());
    }
    m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    m_ofn.lpstrFilter = m_filter.IsEmpty() ? nullptr : m_filterZeros.c_str();
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = kDefaultBuffer;
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = m_defaultExtension.IsEmpty() ? nullptr : m_defaultExtension.GetString();
}

INT_PTR CFileDialog::DoModal() {
    qv::FileDialogRequest request;
    // The constructor sets hwndOwner, but a caller may clear it; in that case the parent window is
    // used again.
    request.owner = m_ofn.hwndOwner ? m_ofn.hwndOwner : (m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
    request.open = m_bOpenFileDialog != FALSE;
    request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : u"";
    request.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : u"";
    request.fileName = m_ofn.lpstrFile ? m_ofn.lpstrFile : u"";
    request.defaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : u"";
    request.filter = m_filter;
    request.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
    request.flags = m_ofn.Flags;
    std::vector<CString> paths;
    // A failed or empty choice comes back as a cancel, and m_ofn.lpstrFile is left as it was.
    if (!qv::GetHost().ChooseFiles(request, paths) || paths.empty()) return IDCANCEL;
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT)) paths.resize(1);
    // A saved name without an extension gets the default one, as the Windows chooser gives it.
    if (!m_bOpenFileDialog && !request.defaultExtension.IsEmpty() && NameOf(paths[0]).Find(u'.') < 0)
        paths[0] += u"." + request.defaultExtension;

    // One path gives "C:\a\x.txt\0\0". Several paths give the first path's folder, then each name:
    // "C:\a\0x.txt\0y.txt\0\0".
    std::u16string out;
    if (paths.size() == 1) {
        out = paths[0].str();
        out.push_back(u'\0');
    } else {
        CString folder = paths[0].Left(std::max(paths[0].ReverseFind(u'\\'), paths[0].ReverseFind(u'/')));
        out = folder.str();
        out.push_back(u'\0');
        for (const CString& p : paths) {
            out += NameOf(p).str();
            out.push_back(u'\0');
        }
    }
    out.push_back(u'\0');
    // Too small a buffer is a failure, not a cut list.
    if (!m_ofn.lpstrFile || out.size() > m_ofn.nMaxFile) return IDCANCEL;
    std::copy(out.begin(), out.end(), m_ofn.lpstrFile);
    CString first = paths[0];
    int name = std::max(first.ReverseFind(u'\\'), first.ReverseFind(u'/')) + 1;
    // For one path this is the index just past its last slash, 5 for "C:\a\x.txt". For several it
    // is one past the folder's terminator, which is also 5 for "C:\a\0...".
    m_ofn.nFileOffset = static_cast<WORD>(paths.size() == 1 ? name : out.find(u'\0') + 1);
    int dot = first.ReverseFind(u'.');
    // Stays 0 when the last dot lies in a folder name: for "C:\a.b\file" the dot is at 4 and the
    // name starts at 7. It is also 0 for several paths.
    m_ofn.nFileExtension = static_cast<WORD>(paths.size() == 1 && dot >= name ? dot + 1 : 0);
    return IDOK;
}

// Splits the buffer at each '\0' and stops at the first empty part. A single part is a full path.
// More parts are a folder followed by names, joined with a backslash unless the folder already
// ends in a slash, as "C:\" does.
std::vector<CString> CFileDialog::Chosen() const {
    std::vector<CString> parts;
    if (!m_ofn.lpstrFile) return parts;
    const char16_t* p = m_ofn.lpstrFile;
    while (*p) {
        CString part(p);
        parts.push_back(part);
        p += part.GetLength() + 1;
    }
    if (parts.size() <= 1) return parts;
    std::vector<CString> paths;
    CString folder = parts[0];
    if (!folder.IsEmpty() && folder.Right(1) != u"\\" && folder.Right(1) != u"/") folder += u"\\";
    for (size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
    return paths;
}

CString CFileDialog::GetPathName() const {
    std::vector<CString> paths = Chosen();
    return paths.empty() ? CString() : paths[0];
}

CString CFileDialog::GetFileName() const { return NameOf(GetPathName()); }

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

// Only the last extension is dropped: "x.tar.gz" gives "x.tar".
CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

// Returns the text before the last slash, so "C:\x.txt" gives "C:" without a trailing slash.
CString CFileDialog::GetFolderPath() const {
    CString path = GetPathName();
    return path.Left(std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')));
}

// A POSITION holds the 1-based index of the next path, so a null POSITION can mean the end of the
// list.
POSITION CFileDialog::GetStartPosition() const {
    return Chosen().empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    std::vector<CString> paths = Chosen();
    size_t index = static_cast<size_t>(reinterpret_cast<uintptr_t>(pos)) - 1;
    if (!pos || index >= paths.size()) {
        pos = nullptr;
        return CString();
    }
    // Stores the next 1-based index, or null after the last path; two paths give the positions 1,
    // 2 and then null.
    pos = index + 1 < paths.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 2)) : nullptr;
    return paths[index];
}
