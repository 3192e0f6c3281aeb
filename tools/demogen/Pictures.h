// Invented pictures and documents of the demo catalogue, drawn with cairo and pango and written as
// PNG, JPEG, BMP, GIF and PDF. Everything is drawn from a seed, so every run writes the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace demogen {

enum class Drawing {
    Device,      // a DIN-rail device seen from the front
    Curve,       // a tripping curve (time over multiple of rated current)
    Dimensions,  // a dimension drawing with measures
    Banner,      // a title picture with a large caption
    Rack,        // a PLC rack with a number of slots
    Slot,        // an empty or power slot of a rack
    Icon,        // a small catalogue icon
};

struct Picture {
    Drawing drawing = Drawing::Device;
    int width = 200;
    int height = 200;
    std::uint32_t seed = 1;
    std::string caption;  // UTF-8
    int count = 0;        // slots of a rack; poles of a device
};

// The format follows the extension: .png, .jpg, .bmp, .gif. Returns false when writing failed.
bool WritePicture(const std::filesystem::path& file, const Picture& picture);

// A one-or-more-page A4 document with a title and paragraphs (UTF-8).
bool WritePdf(const std::filesystem::path& file, const std::string& title, const std::vector<std::string>& paragraphs);

}  // namespace demogen
