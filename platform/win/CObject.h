// CObject and run-time class information: GetRuntimeClass()->m_lpszClassName, IsKindOf and
// dynamic creation for the classes that declare them.
#pragma once

#include "platform/base/WinTypes.h"

class CObject;
class CArchive;

// A run-time class record. Records link to their bases only through m_pfnGetBaseClass, which is
// null for CObject, so IsDerivedFrom can walk from any class up to the root.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    // 0xFFFF for classes without a schema; IMPLEMENT_SERIAL puts its given number here.
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    // Null for classes declared without dynamic creation.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Compares record addresses up the base chain, so it is true for c itself and for each base
    // reached.
    BOOL IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }
    // Writes the object to, or reads it from, an archive; the base has nothing to keep.
    virtual void Serialize(CArchive&) {}
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* _GetBaseClass() { return nullptr; }

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                         \
public:                                                     \
    static const CRuntimeClass class##class_name;           \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, creator) \
    QV_IMPLEMENT_RUNTIMECLASS_SCHEMA(class_name, base_class_name, 0xFFFF, creator)

// The base is reached through a lambda rather than a stored address, so the record does not depend
// on the order in which statics in other translation units are initialised. sizeof fills
// m_nObjectSize.
#define QV_IMPLEMENT_RUNTIMECLASS_SCHEMA(class_name, base_class_name, schema, creator)                     \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         schema, creator,                                 \
                                                         [] { return RUNTIME_CLASS(base_class_name); }};  \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                \
    CObject* class_name::CreateObject() { return new class_name; }      \
    QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

// Run-time class with dynamic creation and a schema number for archives.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)           \
    CObject* class_name::CreateObject() { return new class_name; }      \
    QV_IMPLEMENT_RUNTIMECLASS_SCHEMA(class_name, base_class_name, schema, &class_name::CreateObject)

// object is evaluated up to three times, so pass an expression without side effects; a null or
// unrelated object yields null.
#define DYNAMIC_DOWNCAST(class_name, object) \
    ((object) && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? static_cast<class_name*>(object) : nullptr)
// No type check is made; the caller must already know the object's class.
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
