/*
 * Parses the body text of an upload page into the local file and the remote path, makes the
 * request text visible for the question before the upload, and resolves the local file to its
 * canonical path.
 */
#include "browser/pages/UploadRequest.h"

#include "common/StringHelpers.h"
#include "platform/sys/PathResolve.h"

#include <filesystem>
#include <system_error>

BOOL ParseUploadRequest(CString text, CString* localFile, CString* remotePath) {
    text.TrimLeft(u"\r\n");
    if (!text.IsEmpty() && text[text.GetLength() - 1] == u'\n') text = text.Left(text.GetLength() - 1);
    if (text.Left(6).CompareNoCase(u"<BODY>") == 0) text = text.Mid(6);
    if (text.Right(7).CompareNoCase(u"</BODY>") == 0) text = text.Left(text.GetLength() - 7);

    CStringArray fields;
    SplitString(&fields, text, u"|");
    // The notice is compared exactly, quotes included; the outputs are written only when all three
    // fields pass.
    if (fields.GetSize() != 3 || fields[0] != u"\"文件正在上传，请等待。。。\"") return FALSE;
    *localFile = fields[1];
    *remotePath = fields[2];
    remotePath->Replace(u'\\', u'/');
    return TRUE;
}

CString VisibleRequestText(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        const bool hidden = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
                            (c >= 0x2066 && c <= 0x2069) || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF;
        if (!hidden) {
            out += c;
            continue;
        }
        CString code;
        // A right-to-left override U+202E shows as "<U+202E>", and a tab as "<U+0009>".
        code.Format(u"<U+%04X>", static_cast<unsigned>(c));
        out += code;
    }
    return out;
}

CString CanonicalLocalFile(const CString& path) {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing; canonical also fails for a path
    // that does not exist, which then comes back unchanged.
    const std::filesystem::path canonical = std::filesystem::canonical(qv::ResolvePath(path), ec);
    return ec ? path : qv::FromNativePath(canonical.string());
}
