// The Windows file functions the program uses, on Windows-style paths (qv::ResolvePath).
// Failures set the thread's last error (LastError.h).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/LastError.h"

#include <cstdio>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link (Windows' reparse point): walks that delete or recurse do not follow it.
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The program file's full native path ("module" is ignored: there is one module). Returns the
// characters copied; size when the path was cut to fit (ERROR_INSUFFICIENT_BUFFER).
DWORD GetModuleFileNameW(const void* module, LPWSTR buffer, DWORD size);
// $TMPDIR or /tmp followed by a backslash, the separator the program joins paths with.
// Returns the length, or the size needed (terminator included) when the buffer is too small.
DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// folder + up to 3 characters of prefix + the number in hexadecimal + ".tmp" into buffer
// (MAX_PATH characters). unique 0: a free number is chosen and the empty file created.
// Returns the number, 0 on failure.
UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR buffer);
BOOL DeleteFileW(LPCWSTR path);
BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists);
// Fails when the target exists.
BOOL MoveFileW(LPCWSTR source, LPCWSTR target);
BOOL CreateDirectoryW(LPCWSTR path, const void* securityAttributes);
BOOL RemoveDirectoryW(LPCWSTR path);
// Directory, read-only (no write permission), hidden (name starting with "."), reparse point
// (a symbolic link; the other bits are those of its target), else normal.
DWORD GetFileAttributesW(LPCWSTR path);
// Only the read-only bit has an effect: it clears or restores the write permissions.
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);
BOOL PathFileExistsW(LPCWSTR path);
// The C runtime's fopen on a Windows-style path; the mode is "r", "w", "a", "a+", "rb"...
std::FILE* _wfopen(LPCWSTR path, LPCWSTR mode);

#define GetModuleFileName GetModuleFileNameW
#define GetTempPath GetTempPathW
#define GetTempFileName GetTempFileNameW
#define DeleteFile DeleteFileW
#define CopyFile CopyFileW
#define MoveFile MoveFileW
#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define GetFileAttributes GetFileAttributesW
#define SetFileAttributes SetFileAttributesW
#define PathFileExists PathFileExistsW

namespace qv {
// TRUE for a regular file (a link to one counts) that this process can open for reading; FALSE
// for folders, devices, pipes and sockets, which no one means to hand over as a document.
BOOL IsReadableRegularFile(const CString& path);
}  // namespace qv
