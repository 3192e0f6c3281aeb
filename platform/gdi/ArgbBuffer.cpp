/*
 * Allocates the pixel vector and converts single pixels between straight and premultiplied ARGB,
 * rounding to nearest.
 */
#include "platform/gdi/ArgbBuffer.h"

#include <new>

namespace qv {

bool ArgbBuffer::Allocate(int w, int h, std::uint32_t fill)
{
    // Any failure leaves width, height and pixels all empty, so IsEmpty holds and no old pixels
    // remain.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        width = height = 0;
        pixels.clear();
        return false;
    }
    try {
        // Both sides are at most 32767, so the size_t product cannot overflow.
        pixels.assign(static_cast<std::size_t>(w) * h, fill);
    } catch (const std::bad_alloc&) {
        width = height = 0;
        pixels.clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

std::uint32_t PremultiplyArgb(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    // Rounds to nearest: c = 255 with a = 128 gives (32640 + 127) / 255 = 128.
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}

std::uint32_t UnpremultiplyArgb(std::uint32_t premultiplied)
{
    const std::uint32_t a = premultiplied >> 24;
    if (a == 255)
        return premultiplied;
    if (a == 0)
        return 0;
    auto div = [a](std::uint32_t c) {
        // A channel above its alpha is clamped: c = 200 with a = 100 gives 51050 / 100 = 510,
        // which is held at 255.
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (div((premultiplied >> 16) & 0xFF) << 16) | (div((premultiplied >> 8) & 0xFF) << 8) |
           div(premultiplied & 0xFF);
}

}  // namespace qv
