#include "tests/net/ZipFixture.h"

#include <minizip/zip.h>

#include <stdexcept>

namespace nettest {

void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("cannot create " + path.string());
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = static_cast<uInt>(e.year);
        info.tmz_date.tm_mon = static_cast<uInt>(e.month - 1);
        info.tmz_date.tm_mday = static_cast<uInt>(e.day);
        info.tmz_date.tm_hour = static_cast<uInt>(e.hour);
        info.tmz_date.tm_min = static_cast<uInt>(e.minute);
        info.tmz_date.tm_sec = static_cast<uInt>(e.second);
        const uLong flags = e.utf8Name ? (1u << 11) : 0;
        uLong madeBy = 0;
        if (e.unixMode != 0) {
            const unsigned mode = (e.unixMode & 0170000) ? e.unixMode : (e.unixMode | 0100000);
            info.external_fa = static_cast<uLong>(mode) << 16;
            madeBy = (3u << 8) | 20u;  // Unix, format 2.0
        }
        if (zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, flags, 0) != ZIP_OK)
            throw std::runtime_error("cannot add " + e.name);
        if (!e.content.empty())
            zipWriteInFileInZip(zip, e.content.data(), static_cast<unsigned>(e.content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

}  // namespace nettest
