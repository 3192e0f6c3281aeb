// The update package extraction: any archive bytes, and nothing is ever written outside the
// target folder, not even through a folder link in it that leads out (named in any case) or a
// link left under an entry's temporary name. A package that is not put in place whole never
// brings its version file.
#include "app/UpdateCheck.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fuzz::FreshFolder();
    const fs::path target = dir / "install" / "target";
    fs::create_directories(target);
    fs::create_directory_symlink(dir / "install", target / "Link");
    fs::create_symlink(dir / "leak", target / "Start.ini.unzip");
    fuzz::WriteBytes(dir / "Update.zip", std::string_view(reinterpret_cast<const char*>(data), size));
    const BOOL whole = UnzipAll(CString::FromUtf8((dir / "Update.zip").string()), CString::FromUtf8(target.string()) + u"\\");
    for (const fs::path& p : {dir, dir / "install"}) {
        for (const auto& e : fs::directory_iterator(p)) {
            const std::string name = e.path().filename().string();
            if (name != "Update.zip" && name != "install" && name != "target")
                fuzz::Fail("an entry was written outside the target folder: " + e.path().string());
        }
    }
    if (!whole) {
        for (const auto& e : fs::directory_iterator(target)) {
            if (CString::FromUtf8(e.path().filename().string()).CompareNoCase(u"Start.ini") == 0)
                fuzz::Fail("a package that failed wrote its version file");
        }
    }
    return 0;
}
