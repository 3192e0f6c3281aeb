/*
 * Opens the minizip shared library on the first request and binds the minizip and zlib entry
 * points it needs into one static ZipApi table. ZipLibrary keeps the result of that single
 * attempt, so later calls neither reload the library nor retry after a failure. Load returns null
 * when the library cannot be opened or when any symbol is missing; a missing symbol is passed to
 * ReportLibraryFailure.
 */
#include "platform/office/ZipLibrary.h"

#include "platform/base/LoadOnDemand.h"

#include <cstdio>

namespace qv::office {

namespace {

const ZipApi* Load() {
    void* library = OpenLibraryOnDemand(QV_ZIP_LIBRARY, "zip library");
    if (!library) return nullptr;
    // Static so the returned pointer stays valid after Load returns; the && chain stops at the
    // first missing symbol, and a partly filled table is then never handed out.
    static ZipApi api;
    const bool all = BindSymbol(library, "unzClose", &api.unzClose) &&
                     BindSymbol(library, "unzCloseCurrentFile", &api.unzCloseCurrentFile) &&
                     BindSymbol(library, "unzGetCurrentFileInfo64", &api.unzGetCurrentFileInfo64) &&
                     BindSymbol(library, "unzGetCurrentFileZStreamPos64", &api.unzGetCurrentFileZStreamPos64) &&
                     BindSymbol(library, "unzGetGlobalInfo64", &api.unzGetGlobalInfo64) &&
                     BindSymbol(library, "unzGoToFirstFile", &api.unzGoToFirstFile) &&
                     BindSymbol(library, "unzGoToNextFile", &api.unzGoToNextFile) &&
                     BindSymbol(library, "unzOpen64", &api.unzOpen64) &&
                     BindSymbol(library, "unzOpenCurrentFile", &api.unzOpenCurrentFile) &&
                     BindSymbol(library, "unzOpenCurrentFile2", &api.unzOpenCurrentFile2) &&
                     BindSymbol(library, "unzReadCurrentFile", &api.unzReadCurrentFile) &&
                     BindSymbol(library, "zipClose", &api.zipClose) &&
                     BindSymbol(library, "zipCloseFileInZip", &api.zipCloseFileInZip) &&
                     BindSymbol(library, "zipOpen64", &api.zipOpen64) &&
                     BindSymbol(library, "zipOpenNewFileInZip64", &api.zipOpenNewFileInZip64) &&
                     BindSymbol(library, "zipWriteInFileInZip", &api.zipWriteInFileInZip) &&
                     // zlib, which minizip brings with it.
                     BindSymbol(library, "crc32", &api.crc32) &&
                     BindSymbol(library, "inflateInit2_", &api.inflateInit2_) &&
                     BindSymbol(library, "inflate", &api.inflate) &&
                     BindSymbol(library, "inflateEnd", &api.inflateEnd);
    if (!all) {
        ReportLibraryFailure("zip library");
        return nullptr;
    }
    return &api;  // stays loaded until the end
}

}  // namespace

const ZipApi* ZipLibrary() {
    // The language runs this initializer once even when threads call concurrently; a null result
    // is kept as well, so a failed load is not tried again.
    static const ZipApi* const loaded = Load();
    return loaded;
}

}  // namespace qv::office
