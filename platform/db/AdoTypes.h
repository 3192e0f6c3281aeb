// ADO's enumerations and the smart pointer that holds the database layer's objects.
#pragma once

#include "platform/db/ComError.h"

#include <cstddef>
#include <memory>
#include <utility>

enum CursorTypeEnum { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CommandTypeEnum {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdFile = 256,
    adCmdTableDirect = 512,
};
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum SchemaEnum { adSchemaColumns = 4, adSchemaTables = 20 };
enum DataTypeEnum {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adDecimal = 14,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adNumeric = 131,
    adVarChar = 200,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

// Holds one object of the layer the way ADO's smart pointers hold COM objects: copies share the
// object, assigning NULL releases it, and calling through an empty pointer raises E_POINTER.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    explicit ComPtr(std::shared_ptr<T> p) : m_p(std::move(p)) {}

    HRESULT CreateInstance() {
        m_p = std::make_shared<T>();
        return S_OK;
    }
    // Accepts the class name or id that ADO code passes; there is only one class to create.
    template <class Id>
    HRESULT CreateInstance(const Id&) {
        return CreateInstance();
    }

    T* operator->() const {
        if (!m_p) throw _com_error(E_POINTER);
        return m_p.get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return static_cast<bool>(m_p); }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return !a.m_p; }
    friend bool operator!=(const ComPtr& a, std::nullptr_t) { return static_cast<bool>(a.m_p); }
    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }
    ComPtr& operator=(std::nullptr_t) {
        m_p.reset();
        return *this;
    }
    void Release() { m_p.reset(); }
    T* GetInterfacePtr() const { return m_p.get(); }
    const std::shared_ptr<T>& shared() const { return m_p; }

private:
    std::shared_ptr<T> m_p;
};
