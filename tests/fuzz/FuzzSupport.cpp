/*
 * Gives the fuzz harnesses a scratch folder for each process, whole-file byte reads and writes,
 * text built from fuzz bytes and a way to stop on a finding.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/base/CodePage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {

// The root is named by the process id and computed once; the static initializer registers its
// removal at exit only once.
std::filesystem::path FreshFolder() {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qv-fuzz-" + std::to_string(::getpid()));
    static bool cleanup = (std::atexit([] {
                               std::error_code ec;
                               std::filesystem::remove_all(root, ec);
                           }),
                           true);
    (void)cleanup;
    std::error_code ec;
    // Owner permissions are added before removal so a folder left read-only can still be emptied;
    // errors go into ec and are ignored, while create_directories throws on failure.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root / "work");
    return root / "work";
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// NULs are dropped after conversion, so the text never holds one.
CString Text(std::string_view utf8) {
    std::u16string t = qv::Utf8ToUtf16(utf8);
    std::u16string out;
    for (char16_t c : t)
        if (c != 0) out += c;
    return CString(std::move(out));
}

// Flushes stderr before aborting so the message is written before the process stops, and the abort
// makes the fuzzer record the input as a crash.
void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
