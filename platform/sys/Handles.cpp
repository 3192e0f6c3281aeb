/*
 * Owns every live kernel object in one process-wide map from handle to object, guarded by a mutex.
 * RegisterKernelObject adds an object, FindKernelObject looks one up, and CloseHandle removes and
 * destroys it.
 */
#include "platform/sys/Handles.h"

#include "platform/sys/LastError.h"

#include <mutex>
#include <unordered_map>

namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<HANDLE, std::unique_ptr<qv::KernelObject>> objects;
};

HandleTable& Table() {
    // Never destroyed: handles stay usable from destructors of other static objects.
    static HandleTable* table = new HandleTable;
    return *table;
}

}  // namespace

BOOL CloseHandle(HANDLE handle) {
    // The object is moved out under the lock and destroyed on return, after the guard is released,
    // so its destructor runs unlocked.
    std::unique_ptr<qv::KernelObject> object;
    {
        HandleTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.objects.find(handle);
        if (it == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(it->second);
        table.objects.erase(it);
    }
    return TRUE;
}

namespace qv {

HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object) {
    if (!object) return nullptr;
    // The object's own address is its handle, unique while the object lives.
    HANDLE handle = object.get();
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.objects.emplace(handle, std::move(object));
    return handle;
}

KernelObject* FindKernelObject(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(handle);
    return it == table.objects.end() ? nullptr : it->second.get();
}

}  // namespace qv
