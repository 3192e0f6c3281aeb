// minizip, loaded when the first zip file is read or written. Office packages and update packages
// are the only zip files, and no plain start opens one.
#pragma once

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace qv::office {

// The functions of minizip that are called, under minizip's names, and those of zlib beneath it
// that inflate an entry read raw and check its content.
struct ZipApi {
    decltype(&::unzClose) unzClose = nullptr;
    decltype(&::unzCloseCurrentFile) unzCloseCurrentFile = nullptr;
    decltype(&::unzGetCurrentFileInfo64) unzGetCurrentFileInfo64 = nullptr;
    decltype(&::unzGetCurrentFileZStreamPos64) unzGetCurrentFileZStreamPos64 = nullptr;
    decltype(&::unzGetGlobalInfo64) unzGetGlobalInfo64 = nullptr;
    decltype(&::unzGoToFirstFile) unzGoToFirstFile = nullptr;
    decltype(&::unzGoToNextFile) unzGoToNextFile = nullptr;
    decltype(&::unzOpen64) unzOpen64 = nullptr;
    decltype(&::unzOpenCurrentFile) unzOpenCurrentFile = nullptr;
    decltype(&::unzOpenCurrentFile2) unzOpenCurrentFile2 = nullptr;
    decltype(&::unzReadCurrentFile) unzReadCurrentFile = nullptr;
    decltype(&::zipClose) zipClose = nullptr;
    decltype(&::zipCloseFileInZip) zipCloseFileInZip = nullptr;
    decltype(&::zipOpen64) zipOpen64 = nullptr;
    decltype(&::zipOpenNewFileInZip64) zipOpenNewFileInZip64 = nullptr;
    decltype(&::zipWriteInFileInZip) zipWriteInFileInZip = nullptr;
    decltype(&::crc32) crc32 = nullptr;
    decltype(&::inflateInit2_) inflateInit2_ = nullptr;
    decltype(&::inflate) inflate = nullptr;
    decltype(&::inflateEnd) inflateEnd = nullptr;
};

// minizip loaded (once, whichever thread asks first); null when it cannot be loaded.
const ZipApi* ZipLibrary();

// The loaded library, for code that has had ZipLibrary() answer.
inline const ZipApi& Zip() { return *ZipLibrary(); }

}  // namespace qv::office
