// Named mutexes, as the program uses them: to learn whether another instance runs. A named
// mutex is a lock file in the user's runtime folder ($XDG_RUNTIME_DIR, else the temporary
// folder) held with flock by the process that created it first. Another process (or another
// handle in this one) asking for the same name gets a handle and ERROR_ALREADY_EXISTS. The
// lock goes with the handle's CloseHandle or with the end of the process; programs started
// from this one do not inherit it. Ownership and waiting are not provided.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/sys/Handles.h"
#include "platform/sys/LastError.h"

// name null: an unnamed mutex that nothing else can find. Returns null when the lock file
// cannot be made (last error set); otherwise the last error is ERROR_SUCCESS or
// ERROR_ALREADY_EXISTS.
HANDLE CreateMutexW(const void* securityAttributes, BOOL initialOwner, LPCWSTR name);

#define CreateMutex CreateMutexW
