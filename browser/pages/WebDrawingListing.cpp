/*
 * Splits the network listing into path and address pairs and picks a tree icon by extension.
 * Download paths are checked twice: as text before they are appended to the download folder, then
 * against the file system once they are full paths.
 */
#include "browser/pages/WebDrawingListing.h"

#include "common/StringHelpers.h"
#include "platform/sys/PathResolve.h"

#include <filesystem>

namespace {

const char16_t kSeparator[] = u"/http://";

int Occurrences(const CString& text, const CString& part) {
    int n = 0;
    // The search resumes after each match, so matches never overlap.
    for (int at = text.Find(part); at >= 0; at = text.Find(part, at + part.GetLength())) ++n;
    return n;
}

std::filesystem::path Normal(const CString& path) {
    // lexically_normal only folds "." and ".." in the text; symbolic links are left to
    // StaysInsideFolder.
    return std::filesystem::path(qv::ResolvePath(path)).lexically_normal();
}

}  // namespace

std::vector<WebDrawingEntry> ParseWebDrawingListing(const CString& listing) {
    std::vector<WebDrawingEntry> entries;
    CStringArray lines;
    SplitString(&lines, listing, u"\n");
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        if (!line.IsEmpty() && line[line.GetLength() - 1] == u'\r') line = line.Left(line.GetLength() - 1);
        CStringArray parts;
        SplitString(&parts, line, kSeparator);
        if (parts.GetSize() != 2 || Occurrences(line, kSeparator) != 1) continue;
        CString path = parts[0];
        path.TrimRight(u'\\');
        entries.push_back({path, parts[1]});
    }
    return entries;
}

int WebDrawingIcon(const CString& path) {
    const CString extension = path.Right(3);
    if (extension.CompareNoCase(u"dwg") == 0) return 2;
    if (extension.CompareNoCase(u"pdf") == 0) return 3;
    return 4;
}

BOOL IsSafeDownloadPath(const CString& path) {
    if (path.IsEmpty() || path[0] == u'\\' || path[0] == u'/' || path.Find(u':') >= 0) return FALSE;
    CString parts = path;
    parts.Replace(u'/', u'\\');
    CStringArray names;
    SplitString(&names, parts, u"\\");
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i] == u"..") return FALSE;
    // A file named "." would be the folder it stands in.
    if (names.GetSize() == 0 || names[names.GetSize() - 1] == u"." || names[names.GetSize() - 1].IsEmpty()) return FALSE;
    return TRUE;
}

BOOL IsInsideFolder(const CString& folder, const CString& file) {
    std::filesystem::path root = Normal(folder);
    // A folder ending in a separator has an empty file name; dropping it lets lexically_relative
    // compare whole names, so "/dl/" becomes "/dl".
    if (!root.has_filename()) root = root.parent_path();
    const std::filesystem::path relative = Normal(file).lexically_relative(root);
    // An empty result means the two share no root, "." means the folder itself, and a leading ".."
    // means a file outside: "/dl/../x" normalises to "/x" and gives "../x".
    if (relative.empty() || relative == "." || *relative.begin() == "..") return FALSE;
    // A folder on the way may be a symbolic link (reached also through a name of another case)
    // that leads elsewhere: where the file system puts the file decides.
    return qv::StaysInsideFolder(root.string(), Normal(file).string()) ? TRUE : FALSE;
}
