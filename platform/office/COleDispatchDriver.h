// The holder of one automation object, as the program's Office wrappers use it. Here the
// objects are our own document engine's (Office Open XML files, legacy files converted by
// LibreOffice), reached through the same calls: CreateDispatch starts an application ("Excel.Application"
// or "Word.Application"), the wrappers' calls return further holders, and every failed call
// throws a COleDispatchException* that the caller catches and Deletes.
#pragma once

#include "platform/base/COleDispatchException.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

#include <memory>

namespace qv::office {
// The base of the engine's automation objects; the wrappers find their own kind in it.
struct AutomationObject {
    virtual ~AutomationObject() = default;
};
}  // namespace qv::office

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(std::shared_ptr<qv::office::AutomationObject> object) { Attach(std::move(object)); }
    virtual ~COleDispatchDriver() = default;

    // FALSE when the application cannot be started: an unknown name, or no LibreOffice to
    // convert the legacy workbooks and documents the program's catalogues hold.
    BOOL CreateDispatch(LPCTSTR progId);
    void AttachDispatch(const COleDispatchDriver& other) { Attach(other.m_object); }
    void ReleaseDispatch() { Attach(nullptr); }
    // Non-null while an object is held, as the framework's holder shows it.
    void* m_lpDispatch = nullptr;

protected:
    void Attach(std::shared_ptr<qv::office::AutomationObject> object) {
        m_object = std::move(object);
        m_lpDispatch = m_object.get();
    }
    // The held object as T; throws when nothing of that kind is held.
    template <class T>
    T& Object() const {
        T* p = dynamic_cast<T*>(m_object.get());
        if (!p) ThrowNotAttached();
        return *p;
    }
    [[noreturn]] static void ThrowNotAttached();

    std::shared_ptr<qv::office::AutomationObject> m_object;
};

namespace qv::office {
// Throws the automation exception with a description (UTF-8).
[[noreturn]] void ThrowAutomationError(const std::string& description);
}  // namespace qv::office
