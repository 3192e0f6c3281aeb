#include "platform/office/ZipLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace qv::office {

namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(::dlsym(library, name));
    return *fn != nullptr;
}

const ZipApi* Load() {
    void* library = ::dlopen(QV_ZIP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "zip library: %s\n", ::dlerror());
        return nullptr;
    }
    static ZipApi api;
    const bool all = Bind(library, "unzClose", &api.unzClose) &&
                     Bind(library, "unzCloseCurrentFile", &api.unzCloseCurrentFile) &&
                     Bind(library, "unzGetCurrentFileInfo64", &api.unzGetCurrentFileInfo64) &&
                     Bind(library, "unzGetGlobalInfo64", &api.unzGetGlobalInfo64) &&
                     Bind(library, "unzGoToFirstFile", &api.unzGoToFirstFile) &&
                     Bind(library, "unzGoToNextFile", &api.unzGoToNextFile) &&
                     Bind(library, "unzOpen64", &api.unzOpen64) &&
                     Bind(library, "unzOpenCurrentFile", &api.unzOpenCurrentFile) &&
                     Bind(library, "unzReadCurrentFile", &api.unzReadCurrentFile) &&
                     Bind(library, "zipClose", &api.zipClose) &&
                     Bind(library, "zipCloseFileInZip", &api.zipCloseFileInZip) &&
                     Bind(library, "zipOpen64", &api.zipOpen64) &&
                     Bind(library, "zipOpenNewFileInZip64", &api.zipOpenNewFileInZip64) &&
                     Bind(library, "zipWriteInFileInZip", &api.zipWriteInFileInZip);
    if (!all) {
        std::fprintf(stderr, "zip library: %s\n", ::dlerror());
        return nullptr;
    }
    return &api;  // stays loaded until the end
}

}  // namespace

const ZipApi* ZipLibrary() {
    static const ZipApi* const loaded = Load();
    return loaded;
}

}  // namespace qv::office
