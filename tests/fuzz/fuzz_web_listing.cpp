// The web drawing listing: any reply splits into entries, and no entry the path check lets through
// can leave the download folder once appended to it.
#include "browser/pages/WebDrawingListing.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString listing = fuzz::Text(std::string_view(reinterpret_cast<const char*>(data), size));
    static const CString folder = [] {
        const std::filesystem::path dir = fuzz::FreshFolder() / "download";
        std::filesystem::create_directories(dir);
        return CString::FromUtf8(dir.string()) + u"\\";
    }();
    for (const WebDrawingEntry& entry : ParseWebDrawingListing(listing)) {
        if (entry.address.IsEmpty() && entry.path.IsEmpty()) fuzz::Fail("an entry of nothing");
        const int icon = WebDrawingIcon(entry.path);
        if (icon < 2 || icon > 4) fuzz::Fail("an icon outside the bitmap");
        if (IsSafeDownloadPath(entry.path) && !IsInsideFolder(folder, folder + entry.path))
            fuzz::Fail("a path the check lets through leaves the download folder");
    }
    return 0;
}
