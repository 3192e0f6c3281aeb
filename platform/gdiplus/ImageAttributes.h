// Gdiplus::ImageAttributes: how a picture's colours change while it is drawn. The program uses
// one colour matrix per attributes object (its hot and grey button looks).
#pragma once

#include "platform/gdi/ArgbBuffer.h"
#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {

class ImageAttributes {
public:
    ImageAttributes() = default;
    ImageAttributes(const ImageAttributes&) = default;
    ImageAttributes& operator=(const ImageAttributes&) = default;
    virtual ~ImageAttributes() = default;

    ImageAttributes* Clone() const { return new ImageAttributes(*this); }

    // Pictures are the only thing our drawing colours, so every adjust type applies to them.
    Status SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status GetLastStatus() const;

    // For the drawing code: the colours of the pixels changed in place.
    void Apply(qv::ArgbBuffer& pixels) const;
    bool HasEffect() const { return m_hasMatrix; }

private:
    bool m_hasMatrix = false;
    ColorMatrixFlags m_flags = ColorMatrixFlagsDefault;
    ColorMatrix m_matrix{};
    mutable Status m_lastResult = Ok;
};

}  // namespace Gdiplus
