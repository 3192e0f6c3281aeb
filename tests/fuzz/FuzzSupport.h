// What the fuzz harnesses share: a scratch folder of their own and text made from fuzz bytes.
#pragma once

#include "platform/base/CString.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder for this process's files, emptied at every call.
std::filesystem::path FreshFolder();
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);
// UTF-8 bytes as text (invalid sequences become U+FFFD), without NULs.
CString Text(std::string_view utf8);
// Stops the harness with a message: what it found is a finding.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz
