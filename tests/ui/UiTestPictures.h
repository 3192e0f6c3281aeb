// Picture files for the image button and picture viewer tests, written with cairo.
#pragma once

#include <filesystem>

namespace qvtest {

// 20 x 20: columns 0-9 pure red, 10-19 pure white, rows 15-19 fully transparent.
void WriteButtonPicture(const std::filesystem::path& file);
// 20 x 20, pure blue, opaque.
void WriteBluePicture(const std::filesystem::path& file);
// width x height: left half red, right half blue, opaque.
void WriteHalvesPicture(const std::filesystem::path& file, int width, int height);

// A one-page PDF (200 x 100 points) filled red.
void WriteRedPdf(const std::filesystem::path& file);

}  // namespace qvtest
