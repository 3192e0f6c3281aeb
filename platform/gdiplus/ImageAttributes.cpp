/*
 * Holds at most one colour matrix and applies it to ARGB pixels in place. SetColorMatrix stores
 * the matrix and its mode, and HasEffect lets Graphics::Draw skip the copy when no matrix is set.
 */
#include "platform/gdiplus/ImageAttributes.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

Status ImageAttributes::SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode, ColorAdjustType type)
{
    // The adjust type is range-checked but not stored, so any valid type sets the one matrix.
    if (!colorMatrix || type < ColorAdjustTypeDefault || type >= ColorAdjustTypeCount ||
        (mode != ColorMatrixFlagsDefault && mode != ColorMatrixFlagsSkipGrays)) {
        m_lastResult = InvalidParameter;
        return InvalidParameter;
    }
    m_matrix = *colorMatrix;
    m_flags = mode;
    m_hasMatrix = true;
    return Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType)
{
    m_hasMatrix = false;
    return Ok;
}

Status ImageAttributes::GetLastStatus() const
{
    const Status last = m_lastResult;
    m_lastResult = Ok;
    return last;
}

void ImageAttributes::Apply(qv::ArgbBuffer& pixels) const
{
    if (!m_hasMatrix)
        return;
    const auto& m = m_matrix.m;
    auto toByte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::uint32_t& p : pixels.pixels) {
        // The matrix works on straight colour, so each pixel is unpremultiplied first and
        // premultiplied again afterwards.
        const std::uint32_t argb = qv::UnpremultiplyArgb(p);
        const float in[4] = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                             (argb >> 24) / 255.0f};
        // With SkipGrays, pixels whose red, green and blue are equal are left untouched.
        if (m_flags == ColorMatrixFlagsSkipGrays && in[0] == in[1] && in[1] == in[2])
            continue;
        float out[4];
        for (int c = 0; c < 4; ++c)
            out[c] = in[0] * m[0][c] + in[1] * m[1][c] + in[2] * m[2][c] + in[3] * m[3][c] + m[4][c];
        p = qv::PremultiplyArgb((toByte(out[3]) << 24) | (toByte(out[0]) << 16) | (toByte(out[1]) << 8) |
                                toByte(out[2]));
    }
}

}  // namespace Gdiplus

