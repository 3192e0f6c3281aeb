/*
 * Implements the test helpers: a uniquely named scratch folder removed with its contents, binary
 * whole-file writes and reads, an environment variable restored on destruction, and folders fixed
 * by build-time macros.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace qvtest {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::filesystem::path root = (base && *base) ? base : "/tmp";
    std::random_device rd;
    // create_directory returns false when the name already exists, so another random name is
    // tried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path p = root / ("qvtest-" + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) {
            m_path = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(m_path, ec);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    // Missing parent folders are created first; trunc replaces any old content.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : m_name(name) {
    // The old value is copied, since setenv may invalidate getenv's pointer.
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
    if (m_old) {
        ::setenv(m_name, m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name);
    }
}

std::filesystem::path RealTestData() { return QV_TESTDATA_DIR; }
std::filesystem::path SourceDir() { return QV_SOURCE_DIR; }
std::filesystem::path ProgramDir() { return QV_PROGRAM_DIR; }

}  // namespace qvtest
