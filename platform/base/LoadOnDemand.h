#pragma once

// Libraries that only some uses need (HTTP, XML, zip, Access, PDF, the secret service) are opened
// at their first use, so that a plain start maps none of them. Each keeps its functions in a table
// bound once; a library that cannot be opened or lacks a function makes that use fail, not the start.

#include <dlfcn.h>

#include <cstdio>

namespace qv {

// Says on stderr why the library named `what` cannot serve.
inline void ReportLibraryFailure(const char* what) {
    const char* reason = ::dlerror();
    std::fprintf(stderr, "%s: %s\n", what, reason ? reason : "not loaded");
}

// The library's handle, kept open until the end; null, with the reason told, when it cannot be opened.
inline void* OpenLibraryOnDemand(const char* soname, const char* what) {
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) ReportLibraryFailure(what);
    return library;
}

template <typename Fn>
bool BindSymbol(void* library, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(::dlsym(library, name));
    return *fn != nullptr;
}

}  // namespace qv
