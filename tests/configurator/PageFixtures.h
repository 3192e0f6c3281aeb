// Pieces the page tests of the dynamic and PLC configurators share: small bitmap files and the
// popup list of an open combo box.
#pragma once

#include "platform/Afx.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace enginetest {

// A 24-bit bitmap file of one colour.
inline void WriteBmp(const std::filesystem::path& file, int width, int height, COLORREF colour) {
    std::filesystem::create_directories(file.parent_path());
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t pixels = static_cast<std::uint32_t>(stride * height);
    std::vector<std::uint8_t> out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(GetBValue(colour));
            out.push_back(GetGValue(colour));
            out.push_back(GetRValue(colour));
        }
        for (int pad = width * 3; pad < stride; ++pad) out.push_back(0);
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// The drop-down list of the open combo box, null when none is open.
inline HWND OpenComboList() {
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char16_t name[64] = {};
        ::GetClassName(h, name, 64);
        if (CString(name) == u"ComboLBox" && ::IsWindowVisible(h)) return h;
    }
    return nullptr;
}

}  // namespace enginetest
