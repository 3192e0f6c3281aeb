// Process snapshots: the running processes as they were when the snapshot was taken, in
// process id order. szExeFile is the name of the process's program file (without folder),
// or, where that cannot be read (another user's process, a kernel thread), the process's
// short command name.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/sys/Handles.h"
#include "platform/sys/LastError.h"

constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;

struct PROCESSENTRY32W {
    DWORD dwSize = 0;
    DWORD th32ProcessID = 0;
    DWORD th32ParentProcessID = 0;
    WCHAR szExeFile[MAX_PATH] = {};
};

// Only TH32CS_SNAPPROCESS is provided; INVALID_HANDLE_VALUE when no snapshot can be taken.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// dwSize must be set to the size of the record (else FALSE, ERROR_BAD_LENGTH). FALSE with
// ERROR_NO_MORE_FILES after the last process.
BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry);
BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry);

#define PROCESSENTRY32 PROCESSENTRY32W
#define Process32First Process32FirstW
#define Process32Next Process32NextW
