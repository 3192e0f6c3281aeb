// The format and declared size of a picture file, read from its bytes by our own code before any
// decoder sees them: a few bytes can declare a picture of gigabytes, and a decoder would try to
// allocate it while only looking at the header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

struct PictureHeader {
    std::string format;  // "bmp", "jpeg", "png", "gif", "tiff", "ico"; empty for anything else
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool sized = false;  // the declared size was found (the largest of all frames and icons)
};

// What the bytes declare. Damaged or cut headers give sized = false.
PictureHeader ReadPictureHeader(std::string_view bytes);

// Our limits for a picture to decode: each side at most 32767 pixels, and at most 64 Mi pixels
// (256 MiB as 32-bit pixels) in all.
constexpr std::int64_t kMaxPictureSide = 32767;
constexpr std::int64_t kMaxPicturePixels = 64LL * 1024 * 1024;
bool IsPictureSizeAllowed(const PictureHeader& header);

}  // namespace qv
