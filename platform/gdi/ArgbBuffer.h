// A picture in memory laid out as a cairo ARGB32 image surface: 32-bit pixels in native byte
// order (alpha in the top byte), colours premultiplied by alpha, rows top-down with no padding
// (cairo's stride for ARGB32 is exactly width x 4). Pictures, rendered PDF pages and device
// contexts share it, so drawing one onto another is a straight blit.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

struct ArgbBuffer {
    // cairo cannot hold a surface wider or taller than this.
    static constexpr int kMaxSide = 32767;

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    int Stride() const { return width * 4; }
    // Sizes outside 1..kMaxSide, or no memory for them, leave the buffer empty and return false.
    bool Allocate(int w, int h, std::uint32_t fill = 0);
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// Straight (not premultiplied) ARGB to the buffer's premultiplied form and back.
std::uint32_t PremultiplyArgb(std::uint32_t argb);
std::uint32_t UnpremultiplyArgb(std::uint32_t premultiplied);

}  // namespace qv
