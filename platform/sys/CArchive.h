// CArchive: the framework's binary archive over a CFile, for the program's own file formats.
// Numbers are little-endian; strings take the framework's CString form (a length prefix with a
// Unicode marker, then UTF-16LE units). Reading past the end raises CArchiveException.
#pragma once

#include "platform/base/CString.h"

#include <exception>
#include <vector>

class CFile;

class CArchiveException : public std::exception {
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = genericException) : m_cause(cause) {}
    const char* what() const noexcept override { return "archive exception"; }
    int m_cause;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsStoring() const { return m_mode == store; }
    BOOL IsLoading() const { return m_mode == load; }
    CFile* GetFile() const { return m_file; }
    void Flush();
    void Close();

    void Write(const void* data, UINT count);
    UINT Read(void* data, UINT count);

    CArchive& operator<<(BYTE v) { Write(&v, 1); return *this; }
    CArchive& operator<<(WORD v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(int v) { return *this << static_cast<DWORD>(v); }
    CArchive& operator<<(const CString& text);
    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(int& v);
    CArchive& operator>>(CString& text);

private:
    void ReadExact(void* data, UINT count);

    CFile* m_file;
    UINT m_mode;
    std::vector<BYTE> m_buffer;
    size_t m_bufferSize;
    bool m_closed = false;
};
