// The update package extraction: any archive bytes, and nothing is ever written outside the
// target folder, not even through a folder link in it that leads out (named in any case).
#include "app/UpdateCheck.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fuzz::FreshFolder();
    fs::create_directories(dir / "install" / "target");
    fs::create_directory_symlink(dir / "install", dir / "install" / "target" / "Link");
    fuzz::WriteBytes(dir / "Update.zip", std::string_view(reinterpret_cast<const char*>(data), size));
    UnzipAll(CString::FromUtf8((dir / "Update.zip").string()), CString::FromUtf8((dir / "install" / "target").string()) + u"\\");
    for (const fs::path& p : {dir, dir / "install"}) {
        for (const auto& e : fs::directory_iterator(p)) {
            const std::string name = e.path().filename().string();
            if (name != "Update.zip" && name != "install" && name != "target")
                fuzz::Fail("an entry was written outside the target folder: " + e.path().string());
        }
    }
    return 0;
}
