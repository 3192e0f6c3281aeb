// Text lines over CFile. Reading takes the file in whatever encoding it has (UTF-16LE with
// BOM, UTF-8 with or without BOM, else GBK); writing keeps the encoding an existing file had
// (a file created new is UTF-8). Lines end with "\n"; a "\r" before it is dropped on reading.
#pragma once

#include "platform/sys/CFile.h"
#include "platform/sys/TextEncoding.h"

#include <string>

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR fileName, UINT openFlags);

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;

    // The next line without its line break; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    void WriteString(LPCTSTR text);

private:
    qv::TextEncoding m_encoding = qv::TextEncoding::Utf8;
    std::u16string m_text;
    size_t m_readPos = 0;
    bool m_reading = false;
};
