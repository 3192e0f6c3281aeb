// The COM basics the program's automation calls go through: BSTR texts and the IUnknown and
// IDispatch interfaces, with reference counts and QueryInterface as COM defines them.
#pragma once

#include "platform/base/Guid.h"
#include "platform/base/WinTypes.h"

// A text allocated by SysAllocString and freed by SysFreeString (never with delete).
using BSTR = char16_t*;

BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

struct IUnknown {
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

struct IDispatch : IUnknown {};

using LPUNKNOWN = IUnknown*;
using LPDISPATCH = IDispatch*;

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
