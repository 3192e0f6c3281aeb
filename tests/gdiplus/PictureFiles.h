// Small real picture and PDF files written for the tests by independent writers (gdk-pixbuf,
// cairo, hand-made bytes), so the loaders are checked against files they did not make.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace gdiplustest {

// Straight ARGB of the pixel at (x, y) of a test picture.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// Writes a width x height picture with a gdk-pixbuf saver ("png", "jpeg", "bmp", "ico", "tiff").
void WritePixbufFile(const std::filesystem::path& path, const char* saver, int width, int height,
                     const PixelFunction& pixel, bool withAlpha);

// A 4 x 2 GIF: row 0 red, green, blue, white; row 1 the same colours reversed.
void WriteGifFile(const std::filesystem::path& path);

// A PDF of two pages: 200 x 100 points with its left half red, then 100 x 300 points all blue.
void WriteTwoPagePdf(const std::filesystem::path& path);

}  // namespace gdiplustest
