// The framework's binary file class on Windows-style paths (qv::ResolvePath). Like the
// framework, failures of the opening constructors, the static operations and of writes raise
// CFileException; it is thrown by value, so callers catch (const CFileException&).
#pragma once

#include <string>

#include "platform/base/CString.h"
#include "platform/base/CTime.h"

#include <exception>

class CFileException : public std::exception {
public:
    enum { none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
           removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull, endOfFile };
    CFileException(int cause = none, LONG osError = 0, const CString& fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
    const char* what() const noexcept override { return "file exception"; }
    // Fills the exception from a POSIX errno value.
    void SetFromErrno(int error, const CString& fileName);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

struct CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    CString m_szFullName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
        shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020, shareDenyRead = 0x0030,
        shareDenyNone = 0x0040, modeNoInherit = 0x0080,
        modeCreate = 0x1000, modeNoTruncate = 0x2000, typeText = 0x4000, typeBinary = 0x8000,
    };
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08,
                            directory = 0x10, archive = 0x20 };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens at once; raises CFileException when that fails. A create without modeNoTruncate
    // writes a new file beside the target that replaces it at Close (or destruction); Abort, or a
    // write that failed, keeps the old file. Close raises CFileException when the new file
    // cannot be put in place.
    CFile(LPCTSTR fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    void Abort();
    BOOL IsOpen() const { return m_fd >= 0; }

    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    void Flush();
    ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    ULONGLONG GetPosition() const;
    ULONGLONG GetLength() const;
    void SetLength(ULONGLONG length);

    CString GetFilePath() const { return m_path; }
    CString GetFileName() const;
    CString GetFileTitle() const;
    BOOL GetStatus(CFileStatus& status) const;

    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Only the read-only attribute and the modification time are applied.
    static void SetStatus(LPCTSTR fileName, const CFileStatus& status);
    static void Remove(LPCTSTR fileName);
    static void Rename(LPCTSTR oldName, LPCTSTR newName);

protected:
    int m_fd = -1;
    CString m_path;
    UINT m_flags = 0;

private:
    // A file created anew is written beside its target and put in its place when closed, so a
    // failed write (a full disk) or an Abort leaves the old file whole.
    void Finish(bool commit, bool mayThrow);
    std::string m_replaceTarget;
    std::string m_tempPath;
    bool m_writeFailed = false;
};
