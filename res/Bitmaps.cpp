/*
 * Builds the program's picture resources at run time from character art. Each character of a row
 * picks a colour through one table, and '.' or any other unlisted character takes the background
 * the caller passes in. The tree icons become strips 16 pixels high, laid side by side. The icon
 * and the cursor become 32 x 32 arrays with transparency, handed to the platform's icon and cursor
 * makers. The size grip is computed from each pixel's diagonal distance rather than drawn as art.
 * CreateImageResource routes by image type and id to these makers, and each call builds a new
 * handle.
 */
#include "res/Bitmaps.h"

#include "platform/gdi/ImageLoad.h"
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

// 16 x 16 each, on the window colour (the tree's image list keeps no mask, so what is around a
// picture shows as it is): the rack, a power supply, an empty slot, a module. Every node of the
// tree shows the rack.
const Icon kPlcTreeIcons[] = {
    {"................",
     "................",
     "kkkkkkkkkkkkkkkk",
     "kyyykbbkbbkmmmmk",
     "kyyykbbkbbkmmmmk",
     "kyrykebkebkmmmmk",
     "kyrykbbkbbkmmmmk",
     "kyyrkebkebkmmmmk",
     "kyrykbbkbbkmmmmk",
     "kyyykbbkbbkmmmmk",
     "kyyykbwkbwkmmmmk",
     "kyyykbbkbbkmmmmk",
     "kggggggggggggggk",
     "kkkkkkkkkkkkkkkk",
     "................",
     "................"},
    {"................",
     "....kkkkkkkk....",
     "....kyyyyyyk....",
     "....kyyyryyk....",
     "....kyyryyyk....",
     "....kyyryyyk....",
     "....kyryyyyk....",
     "....kyrrrryk....",
     "....kyyyryyk....",
     "....kyyyryyk....",
     "....kyyryyyk....",
     "....kyyryyyk....",
     "....kyryyyyk....",
     "....kyyyyyyk....",
     "....kkkkkkkk....",
     "................"},
    {"................",
     "....gmgmgmgm....",
     "....mmmmmmmg....",
     "....gmmmmmmm....",
     "....mmmmmmmg....",
     "....gmmmmmmm....",
     "....mmmmmmmg....",
     "....gmmmmmmm....",
     "....mmmmmmmg....",
     "....gmmmmmmm....",
     "....mmmmmmmg....",
     "....gmmmmmmm....",
     "....mmmmmmmg....",
     "....gmmmmmmm....",
     "....mgmgmgmg....",
     "................"},
    {"................",
     "....kkkkkkkk....",
     "....kbbbbbbk....",
     "....kbeebbbk....",
     "....kbbbbbbk....",
     "....kbeebbbk....",
     "....kbbbbbbk....",
     "....kbeebbbk....",
     "....kbbbbbbk....",
     "....kbbbbbbk....",
     "....kbwbwbbk....",
     "....kbbbbbbk....",
     "....kbwbwbbk....",
     "....kbbbbbbk....",
     "....kkkkkkkk....",
     "................"},
};

// The program's icon, 32 x 32: a catalogue with a switch on its cover.
const std::array<const char*, 32> kProgramIcon = {
    "................................",
    "................................",
    "...kkkkkkkkkkkkkkkkkkkkkkk......",
    "...kDDDkbbbbbbbbbbbbbbbbbk......",
    "...kDDDkbbbbbbbbbbbbbbbbbkkkk...",
    "...kDDDkbbkkkkkkkkkkkkkbbkwwk...",
    "...kDDDkbbkwwwwwwwwwwwkbbkggk...",
    "...kDDDkbbkwgggggggggwkbbkwwk...",
    "...kDDDkbbkwwwwwwwwwwwkbbkggk...",
    "...kDDDkbbkkkkkkkkkkkkkbbkwwk...",
    "...kDDDkbbbbbbbbbbbbbbbbbkggk...",
    "...kDDDkbbbbbbbbbbbbbbbbbkwwk...",
    "...kDDDkbbbkkkkkkkkkkkbbbkggk...",
    "...kDDDkbbbklllllllllkbbbkwwk...",
    "...kDDDkbbbkllkkkkkllkbbbkggk...",
    "...kDDDkbbbkllkYYYkllkbbbkwwk...",
    "...kDDDkbbbkllkYYYkllkbbbkggk...",
    "...kDDDkbbbkllkyyykllkbbbkwwk...",
    "...kDDDkbbbkllkyyykllkbbbkggk...",
    "...kDDDkbbbkllkkkkkllkbbbkwwk...",
    "...kDDDkbbbklllllllllkbbbkggk...",
    "...kDDDkbbbklllllllllkbbbkwwk...",
    "...kDDDkbbbkYYYYYYYYYkbbbkggk...",
    "...kDDDkbbbklllllllllkbbbkwwk...",
    "...kDDDkbbbkkkkkkkkkkkbbbkggk...",
    "...kDDDkbbbbbbbbbbbbbbbbbkwwk...",
    "...kDDDkbbbbbbbbbbbbbbbbbkggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkwwk...",
    "......kwwwwwwwwwwwwwwwwwwgggk...",
    "......kkkkkkkkkkkkkkkkkkkkkkk...",
    "................................",
    "................................",
};

// The hand over the ticker's links, 32 x 32; the tip of the finger is the hot spot.
const std::array<const char*, 32> kLinkCursor = {
    "......KK........................",
    ".....KwwK.......................",
    ".....KwwK.......................",
    ".....KwwK.......................",
    ".....KwwKKK.....................",
    ".....KwwKwwKKK..................",
    ".....KwwKwwKwwKK................",
    ".KK..KwwKwwKwwKwK...............",
    "KwwK.KwwwwwwwwKwwK..............",
    "KwwwKKwwwwwwwwwwwK..............",
    ".KwwwKwwwwwwwwwwwK..............",
    "..KwwwwwwwwwwwwwwK..............",
    "..KwwwwwwwwwwwwwK...............",
    "...KwwwwwwwwwwwwK...............",
    "...KwwwwwwwwwwwK................",
    "....KwwwwwwwwwwK................",
    "....KwwwwwwwwwK.................",
    ".....KwwwwwwwwK.................",
    ".....KKKKKKKKKK.................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};
// Row 0 of kLinkCursor has its first 'K' at column 6, the top of the raised finger, so (6, 0) is
// the point that registers clicks.
constexpr int kLinkCursorHotX = 6;
constexpr int kLinkCursorHotY = 0;

// The size grip beside the ticker: three ridges, each a light line above two shaded ones, in
// the window's corner on the face colour.
constexpr int kGripSize = 18;

// Maps one art character to an ARGB pixel with full alpha in the top byte. '.' and any character
// not listed return background unchanged, which is how each caller sets its own fill or
// transparency. Case matters: 'k' is the dark grey outline and 'K' the black one.
std::uint32_t Colour(char c, std::uint32_t background) {
    switch (c) {
    case 'k': return 0xFF404040;  // outline
    case 'K': return 0xFF000000;  // cursor outline
    case 'y': return 0xFFF0C850;  // folder, power supply
    case 'Y': return 0xFFC89A28;  // folder, shaded
    case 'l': return 0xFFFFE9A0;  // folder, lit
    case 'w': return 0xFFFFFFFF;  // paper
    case 'g': return 0xFFA0A0A0;  // text lines, rack, grip shade
    case 'm': return 0xFFD8D8D8;  // empty slot
    case 'b': return 0xFF2858C8;  // drawing lines, cover, module
    case 'D': return 0xFF183A8C;  // spine
    case 'c': return 0xFF40B0E0;  // drawing detail
    case 'r': return 0xFFC82020;  // PDF band, power mark
    case 'e': return 0xFF30C040;  // module lamp
    default: return background;
    }
}

// Lays count icons left to right in a single row 16 pixels high, so image i of the tree's image
// list is icons[i]. Each icon must supply 16 rows of at least 16 characters, and nothing checks
// those lengths. With five icons the strip is 80 wide, and pixel (3, 1) of icon 2 lands at 1*80 +
// 2*16 + 3 = 115.
HBITMAP MakeStrip(const Icon* icons, int count, std::uint32_t background) {
    const int width = 16 * count;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * 16);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels[static_cast<size_t>(y) * width + i * 16 + x] = Colour(icons[i][y][x], background);
    // One plane of 32-bit pixels, rows given top row first, in the same order as the art.
    return CreateBitmap(width, 16, 1, 32, pixels.data());
}

// 32 x 32 pixels with transparency ('.'), premultiplied as icons are.
std::vector<std::uint32_t> Pixels32(const std::array<const char*, 32>& rows) {
    std::vector<std::uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pixels[static_cast<size_t>(y) * 32 + x] = Colour(rows[y][x], 0x00000000);
    return pixels;
}

// COLORREF keeps red in the low byte; this reorders the channels to ARGB with full alpha. For
// example, RGB(255, 0, 255) becomes 0xFFFF00FF.
std::uint32_t Opaque(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Fills an 18 x 18 square with the button face colour, read from the system at the time of the
// call, then paints three diagonal ridges toward the bottom-right corner.
HBITMAP MakeGrip() {
    const std::uint32_t background = Opaque(::GetSysColor(COLOR_BTNFACE));
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kGripSize) * kGripSize, background);
    const int last = kGripSize - 1;
    for (int y = 0; y < kGripSize; ++y)
        for (int x = 0; x < kGripSize; ++x) {
            // Distance of the pixel's diagonal from the corner's: ridges at 3, 7 and 11.
            const int d = 2 * last - x - y;
            // Row 0 and column 0 keep the face colour, leaving a one-pixel margin at the top and
            // left.
            if (x < 1 || y < 1) continue;
            // The bands {2,3,4}, {6,7,8} and {10,11,12} don't overlap, so at most one branch
            // writes each pixel. A d of 0 or 1 at the corner, and any d above 12, keeps the face
            // colour. For example, (15, 15) has d = 4, the light line of the first ridge, and (16,
            // 16) has d = 2, one of its shaded lines.
            for (int ridge : {3, 7, 11}) {
                if (d == ridge + 1) pixels[static_cast<size_t>(y) * kGripSize + x] = Colour('w', background);
                else if (d == ridge || d == ridge - 1) pixels[static_cast<size_t>(y) * kGripSize + x] = Colour('g', background);
            }
        }
    return CreateBitmap(kGripSize, kGripSize, 1, 32, pixels.data());
}

}  // namespace

// Returns a new bitmap on every call, for the caller to delete. The PLC strip's fill and the
// grip's face colour are both read from the system colours at that moment, so a later colour
// change appears only in bitmaps made after it.
HBITMAP CreateBitmapResource(UINT id) {
    switch (id) {
    case IDB_WEB_TREE_ICONS:
        // 0xFFFF00FF is kBitmapResourceMask in ARGB form, so the web tree's transparent pixels
        // come out exactly in the mask colour.
        return MakeStrip(kWebTreeIcons, static_cast<int>(std::size(kWebTreeIcons)), 0xFFFF00FF);
    case IDB_PLC_TREE:
        // This strip has no mask colour: the fill is the window colour itself, so the rack icons
        // match the tree's background only while that system colour stays as it was when the strip
        // was made.
        return MakeStrip(kPlcTreeIcons, static_cast<int>(std::size(kPlcTreeIcons)), Opaque(::GetSysColor(COLOR_WINDOW)));
    case IDB_SIZEGRIP: return MakeGrip();
    default: return nullptr;
    }
}

// Bitmaps of any id go to CreateBitmapResource. Icons and cursors are answered for one id each,
// and every other type or id gives null.
HANDLE CreateImageResource(UINT type, UINT id) {
    if (type == IMAGE_BITMAP) return CreateBitmapResource(id);
    if (type == IMAGE_ICON && id == IDI_MAIN) {
        // The icon's transparent pixels are exactly the '.' characters of kProgramIcon, through
        // Pixels32's zero background.
        const std::vector<std::uint32_t> pixels = Pixels32(kProgramIcon);
        return qv::CreateIconFromPixels(32, 32, pixels.data());
    }
    if (type == IMAGE_CURSOR && id == IDC_MAIN_LINKCURSOR) {
        const std::vector<std::uint32_t> pixels = Pixels32(kLinkCursor);
        // The hot spot passed here is (6, 0), the tip of the finger in row 0 of the art.
        return qv::CreateCursorFromPixels(32, 32, kLinkCursorHotX, kLinkCursorHotY, pixels.data());
    }
    return nullptr;
}
