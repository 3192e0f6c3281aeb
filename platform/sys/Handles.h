// Kernel object handles: the single-instance mutex and process snapshots are objects that a
// HANDLE names until CloseHandle (or the end of the process) releases them.
#pragma once

#include "platform/base/WinTypes.h"

#include <memory>

using HANDLE = void*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

// Releases the object; FALSE (ERROR_INVALID_HANDLE) for a handle that names none.
BOOL CloseHandle(HANDLE handle);

namespace qv {

// What a handle stands for. Handles are looked up in a table, so a stale or foreign value
// is refused instead of being used. The table is safe to use from any thread.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object);
// The object of a live handle, or null. The object stays valid until its handle is closed.
KernelObject* FindKernelObject(HANDLE handle);

}  // namespace qv
