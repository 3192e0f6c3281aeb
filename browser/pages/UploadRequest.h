// The upload request an upload web page shows in its body: the quoted notice, the local file and
// the remote path, separated by "|".
#pragma once

#include "platform/base/CString.h"

// The body element's outer HTML turned into a request: leading line breaks and one trailing line
// feed removed, then a leading "<BODY>" and a trailing "</BODY>" (any case; a tag with attributes
// stays); the rest must split at "|" into exactly the quoted notice "文件正在上传，请等待。。。", the
// local file and the remote path. The remote path comes back with "/" for every "\".
BOOL ParseUploadRequest(CString bodyHtml, CString* localFile, CString* remotePath);

// Text from the request as the question before the upload shows it: control characters, line
// and paragraph separators and the direction overrides, which could add a line or turn a path
// around on the screen, and the invisible marks (zero-width spaces and joiners, direction marks,
// the byte order mark), which could make two different paths look the same, are written as
// "<U+XXXX>".
CString VisibleRequestText(const CString& text);

// The local file by its canonical path (every ".", "..", repeated separator and symbolic link
// resolved); the path as given when it cannot be resolved.
CString CanonicalLocalFile(const CString& path);
