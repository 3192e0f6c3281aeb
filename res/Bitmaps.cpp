#include "res/Bitmaps.h"

#include "res/resource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Icon = std::array<const char*, 16>;

// 16 x 16 each, in the tree's order: folder, open folder, drawing, PDF document, other file.
const Icon kWebTreeIcons[] = {
    {"................",
     "................",
     "..kkkkk.........",
     ".kllllllk.......",
     ".klyyyyyykkkkkk.",
     ".klyyyyyyyyyyyYk",
     ".kkkkkkkkkkkkkYk",
     ".klllllllllllyYk",
     ".klyyyyyyyyyyyYk",
     ".klyyyyyyyyyyyYk",
     ".klyyyyyyyyyyyYk",
     ".klyyyyyyyyyyyYk",
     ".klyyyyyyyyyyyYk",
     ".kYYYYYYYYYYYYYk",
     ".kkkkkkkkkkkkkkk",
     "................"},
    {"................",
     "................",
     "..kkkkk.........",
     ".kllllllk.......",
     ".klyyyyyykkkkk..",
     ".klyyyyyyyyyyYk.",
     ".kly.kkkkkkkkkkk",
     ".klykllllllllllk",
     ".klkllllllllllk.",
     ".klkllllllllllk.",
     ".kkllllllllllk..",
     ".kkllllllllllk..",
     ".klllllllllllk..",
     ".kkkkkkkkkkkkk..",
     "................",
     "................"},
    {"..kkkkkkkkk.....",
     "..kwwwwwwwkk....",
     "..kwwwwwwwkwk...",
     "..kwwwwwwwkkkk..",
     "..kwbbbbbbbbwk..",
     "..kwbwwwwwwbwk..",
     "..kwbwbbbbwbwk..",
     "..kwbwbccbwbwk..",
     "..kwbwbccbwbwk..",
     "..kwbwbbbbwbwk..",
     "..kwbwwwwwwbwk..",
     "..kwbbbbbbbbwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kkkkkkkkkkkk..",
     "................"},
    {"..kkkkkkkkk.....",
     "..kwwwwwwwkk....",
     "..kwwwwwwwkwk...",
     "..kwggggwwkkkk..",
     "..kwwwwwwwwwwk..",
     "..kwggggggggwk..",
     "..kwwwwwwwwwwk..",
     "..kwggggggggwk..",
     "..krrrrrrrrrrk..",
     "..krwwrwwrwwrk..",
     "..krwrrwrrwrrk..",
     "..krwwrwrrwwrk..",
     "..krrrrrrrrrrk..",
     "..kwwwwwwwwwwk..",
     "..kkkkkkkkkkkk..",
     "................"},
    {"..kkkkkkkkk.....",
     "..kwwwwwwwkk....",
     "..kwwwwwwwkwk...",
     "..kwggggwwkkkk..",
     "..kwwwwwwwwwwk..",
     "..kwggggggggwk..",
     "..kwwwwwwwwwwk..",
     "..kwggggggggwk..",
     "..kwwwwwwwwwwk..",
     "..kwggggggggwk..",
     "..kwwwwwwwwwwk..",
     "..kwggggggwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kkkkkkkkkkkk..",
     "................"},
};

std::uint32_t Colour(char c) {
    switch (c) {
    case 'k': return 0xFF404040;  // outline
    case 'y': return 0xFFF0C850;  // folder
    case 'Y': return 0xFFC89A28;  // folder, shaded
    case 'l': return 0xFFFFE9A0;  // folder, lit
    case 'w': return 0xFFFFFFFF;  // paper
    case 'g': return 0xFFA0A0A0;  // text lines
    case 'b': return 0xFF2858C8;  // drawing lines
    case 'c': return 0xFF40B0E0;  // drawing detail
    case 'r': return 0xFFC82020;  // PDF band
    default: return 0xFFFF00FF;   // the mask colour: transparent
    }
}

HBITMAP MakeStrip(const Icon* icons, int count) {
    const int width = 16 * count;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * 16);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pixels[static_cast<size_t>(y) * width + i * 16 + x] = Colour(icons[i][y][x]);
    return CreateBitmap(width, 16, 1, 32, pixels.data());
}

}  // namespace

HBITMAP CreateBitmapResource(UINT id) {
    switch (id) {
    case IDB_WEB_TREE_ICONS: return MakeStrip(kWebTreeIcons, static_cast<int>(std::size(kWebTreeIcons)));
    default: return nullptr;
    }
}
