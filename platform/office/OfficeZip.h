// The zip container of Office Open XML files: read whole, with limits of ours, and written
// whole to a temporary file beside the target that replaces it only once complete.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace qv::office {

// A part may unpack to at most 64 MiB and a whole package to 256 MiB, in at most 4096 parts:
// far above any workbook or order form, far below what a zip bomb unpacks to. The sizes are
// counted while unpacking; the sizes a zip declares are not trusted.
constexpr std::size_t kMaxPartBytes = 64u << 20;
constexpr std::size_t kMaxPackageBytes = 256u << 20;
constexpr std::size_t kMaxParts = 4096;

// Part name ("xl/workbook.xml") -> bytes. Ordered, so a written package is the same each time.
using Package = std::map<std::string, std::string>;

// Reads every part of the zip at the native path. Returns false with a reason in error when the
// file is missing, not a zip, damaged, or over a limit.
bool ReadPackage(const std::string& nativePath, Package& package, std::string& error);

// Writes the parts ([Content_Types].xml first, as packages expect) to a temporary file in the
// target's folder and renames it over the target; on any failure the temporary file is removed
// and the target is left as it was.
bool WritePackage(const std::string& nativePath, const Package& package, std::string& error);

}  // namespace qv::office
