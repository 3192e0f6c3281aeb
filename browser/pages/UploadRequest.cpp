#include "browser/pages/UploadRequest.h"

#include "common/StringHelpers.h"

BOOL ParseUploadRequest(CString text, CString* localFile, CString* remotePath) {
    text.TrimLeft(u"\r\n");
    if (!text.IsEmpty() && text[text.GetLength() - 1] == u'\n') text = text.Left(text.GetLength() - 1);
    if (text.Left(6).CompareNoCase(u"<BODY>") == 0) text = text.Mid(6);
    if (text.Right(7).CompareNoCase(u"</BODY>") == 0) text = text.Left(text.GetLength() - 7);

    CStringArray fields;
    SplitString(&fields, text, u"|");
    if (fields.GetSize() != 3 || fields[0] != u"\"文件正在上传，请等待。。。\"") return FALSE;
    *localFile = fields[1];
    *remotePath = fields[2];
    remotePath->Replace(u'\\', u'/');
    return TRUE;
}
