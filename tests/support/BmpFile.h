// The bytes of a 24-bit bottom-up BMP file, for tests and fuzz targets that need picture files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qvtest {

// pixel(x, y), y counted from the top, gives the colour as RGB() makes it (0x00BBGGRR).
inline std::string BmpBytes(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel) {
    const int row = (width * 3 + 3) / 4 * 4;
    std::string data = "BM";
    auto put = [&data](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) data += static_cast<char>(v >> (8 * i));
    };
    put(static_cast<std::uint32_t>(54 + row * height), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = data.size();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            data += static_cast<char>(c >> 16);  // blue
            data += static_cast<char>(c >> 8);   // green
            data += static_cast<char>(c);        // red
        }
        data.resize(start + static_cast<size_t>(row), '\0');
    }
    return data;
}

}  // namespace qvtest
