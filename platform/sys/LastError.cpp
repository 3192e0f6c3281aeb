/*
 * Keeps the last error code per thread and translates errno values into it.
 */
#include "platform/sys/LastError.h"

#include <cerrno>

namespace {
// Each thread starts at ERROR_SUCCESS and never sees another thread's failures.
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD code) { g_lastError = code; }

namespace qv {

void SetLastErrorFromErrno(int error) {
    switch (error) {
    case 0: SetLastError(ERROR_SUCCESS); break;
    case ENOENT: SetLastError(ERROR_FILE_NOT_FOUND); break;
    case ENOTDIR: SetLastError(ERROR_PATH_NOT_FOUND); break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: SetLastError(ERROR_ACCESS_DENIED); break;
    case EEXIST: SetLastError(ERROR_ALREADY_EXISTS); break;
    case ENOTEMPTY: SetLastError(ERROR_DIR_NOT_EMPTY); break;
    case ENOMEM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
    // Any errno not listed, such as ENOSPC, becomes ERROR_INVALID_PARAMETER.
    default: SetLastError(ERROR_INVALID_PARAMETER); break;
    }
}

}  // namespace qv
