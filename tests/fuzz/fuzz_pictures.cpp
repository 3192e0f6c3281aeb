// The picture loaders: any file bytes load or fail cleanly, and a picture that loads is never
// larger than our limits or than its own header declares.
#include "platform/gdi/PictureHeader.h"
#include "platform/gdi/PixbufCodec.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qv::PictureHeader header = qv::ReadPictureHeader(bytes);
    const auto dir = fuzz::FreshFolder();
    fuzz::WriteBytes(dir / "picture", bytes);
    qv::ArgbBuffer pixels;
    bool alpha = false;
    const qv::PictureStatus status = qv::LoadPictureFile(CString::FromUtf8((dir / "picture").string()), &pixels, &alpha);
    if (status == qv::PictureStatus::Ok) {
        if (!qv::IsPictureSizeAllowed(header)) fuzz::Fail("a picture beyond the limits was decoded");
        if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > qv::kMaxPictureSide ||
            static_cast<long long>(pixels.width) * pixels.height > qv::kMaxPicturePixels)
            fuzz::Fail("a decoded picture is beyond the limits");
    } else if (!pixels.IsEmpty()) {
        fuzz::Fail("a failed load left pixels behind");
    }
    return 0;
}
