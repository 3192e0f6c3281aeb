// Helpers shared by the tests: a fresh temporary folder per test, and file helpers for fixtures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qvtest {

// A temporary folder that exists for the life of the object and is removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / std::string(name); }

private:
    std::filesystem::path m_path;
};

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// Sets an environment variable for the life of the object and restores the old value (or its
// absence) afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Folder of the real-world files no one on the project made (tests/testdata), e.g.
// RealTestData() / "access" / "jet4-types.mdb".
std::filesystem::path RealTestData();
// The repository root and the staged program directory of the build.
std::filesystem::path SourceDir();
std::filesystem::path ProgramDir();

}  // namespace qvtest

#include "platform/base/CString.h"

#include <ostream>

// Lets GoogleTest show CString values as text in failure messages.
inline void PrintTo(const CString& s, std::ostream* os) { *os << '"' << s.ToUtf8() << '"'; }
