// The pictures of the PLC rack page, drawn to the rack strip's own geometry: the rack in its
// default form and with 4, 6 and 8 slots, the empty and the power-supply slot, and the front of
// each module kind. The strip lays the power slot from x 31 to 107 and module slots 38 pixels
// wide from x 107 on, over its full height; the pictures are made to sit exactly there.
#include "DemoRack.h"

#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace demogen {
namespace {

namespace fs = std::filesystem;

// Every picture is 135 pixels high; the rack pictures are also the full strip width.
constexpr int kStripWidth = 428, kStripHeight = 135;
// The power picture is 107 - 31 = 76 wide, and slot k starts at 107 + 38k, so 8 slots end at x
// 411.
constexpr int kPowerLeft = 31, kFirstSlot = 107, kSlotWidth = 38;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A surface without alpha, destroyed when the unique_ptr goes out of scope.
Surface Make(int w, int h) { return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy); }

// A 24-bit bottom-up BMP of the surface.
bool WriteBmp(const fs::path& file, cairo_surface_t* s) {
    // Pending drawing must reach the pixel memory before it is read below.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Rows are padded to 4 bytes: 38 pixels take 114 bytes, stored as 116, while 428 pixels take
    // 1284, which needs no padding.
    const int stride = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::uint32_t size = static_cast<std::uint32_t>(stride * h);
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; a positive height marks
    // bottom-up rows.
    for (std::uint32_t v : {54u + size, 0u, 54u, 40u, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}) put(v, 4);
    put(1, 2);
    put(24, 2);
    // No compression, the image size, about 72 dpi (2835 per metre) both ways, and no palette.
    for (std::uint32_t v : {0u, size, 2835u, 2835u, 0u, 0u}) put(v, 4);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int rowBytes = cairo_image_surface_get_stride(s);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * rowBytes);
        for (int x = 0; x < w; ++x) {
            // The low byte of an RGB24 word is blue, so pixels go out in BMP's blue, green, red
            // order.
            out.push_back(static_cast<std::uint8_t>(row[x]));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
        }
        for (int pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    std::error_code ec;
    // A failure here is ignored; it surfaces as the stream failing to open, which makes the result
    // false.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

void Box(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void Label(cairo_t* cr, const char* text, double cx, double y, double size, double grey) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, y);
    cairo_show_text(cr, text);
}

// The backplane with its DIN rail, end caps and, for slots > 0, the slot bays.
void DrawRack(cairo_t* cr, int slots) {
    Box(cr, 0, 0, kStripWidth, kStripHeight, 0.93, 0.93, 0.91);
    // With slots, the backplane ends right after the last bay (8 slots give 411); without them it
    // runs to x 420 of the strip.
    const int right = slots > 0 ? kFirstSlot + slots * kSlotWidth : kStripWidth - 8;
    Box(cr, 4, 10, right + 4, kStripHeight - 20, 0.35, 0.37, 0.40);       // backplane
    Box(cr, 4, kStripHeight / 2 - 6, right + 4, 12, 0.72, 0.74, 0.76);  // DIN rail
    // The left end cap fills the strip from x 6 to 27, ahead of the power slot at 31.
    Box(cr, 6, 16, kPowerLeft - 10, kStripHeight - 32, 0.22, 0.24, 0.27);  // left end cap
    for (int k = 0; k < slots; ++k) {
        const double x = kFirstSlot + k * kSlotWidth;
        cairo_set_source_rgb(cr, 0.55, 0.57, 0.60);
        cairo_set_line_width(cr, 1);
        // Half-pixel offsets let the 1-pixel outline fall on whole pixels; each bay is inset 1.5
        // pixels inside its 38-pixel slot.
        cairo_rectangle(cr, x + 1.5, 14.5, kSlotWidth - 3, kStripHeight - 29);
        cairo_stroke(cr);
    }
    Box(cr, right, 16, 6, kStripHeight - 32, 0.22, 0.24, 0.27);  // right end cap
    // Centred on x 17 over the left end cap, with its baseline 2 pixels above the bottom edge.
    Label(cr, "QV200", 17, kStripHeight - 2, 8, 0.25);
}

// A module front: a coloured body, status lamps, a terminal block and the kind's short name.
void DrawModule(cairo_t* cr, int w, double r, double g, double b, const char* name, int lamps) {
    // The dark outer body, then the coloured face inset 2 pixels and 12 from top and bottom.
    Box(cr, 0, 0, w, kStripHeight, 0.35, 0.37, 0.40);
    Box(cr, 2, 12, w - 4, kStripHeight - 24, r, g, b);
    Box(cr, 4, 16, w - 8, 14, 0.15, 0.16, 0.18);  // name plate
    Label(cr, name, w / 2.0, 27, 9, 0.95);
    for (int i = 0; i < lamps; ++i) {
        // The lamps run in rows of three, 10 pixels apart with rows 9 pixels apart; the first lamp
        // of each row is green and the other two amber, so 6 lamps make two such rows.
        cairo_set_source_rgb(cr, i % 3 == 0 ? 0.2 : 0.9, i % 3 == 0 ? 0.85 : 0.75, 0.2);
        cairo_arc(cr, 8 + (i % 3) * 10, 40 + (i / 3) * 9, 2.5, 0, 6.2832);
        cairo_fill(cr);
    }
    // Six terminal strips from y 70, 9 pixels apart, each with a screw at its centre.
    for (int t = 0; t < 6; ++t) {
        Box(cr, 5, 70 + t * 9, w - 10, 7, 0.78, 0.78, 0.76);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        cairo_arc(cr, w / 2.0, 73.5 + t * 9, 2, 0, 6.2832);
        cairo_fill(cr);
    }
}

void DrawEmptySlot(cairo_t* cr) {
    Box(cr, 0, 0, kSlotWidth, kStripHeight, 0.35, 0.37, 0.40);
    Box(cr, 3, 14, kSlotWidth - 6, kStripHeight - 28, 0.62, 0.64, 0.66);
    // Eight vent bars, 11 pixels apart, from y 24 down to 105.
    for (int v = 0; v < 8; ++v) Box(cr, 9, 24 + v * 11, kSlotWidth - 18, 4, 0.45, 0.47, 0.50);  // vents
}

// Draws onto a fresh surface the width of the picture and the strip's height, and writes it as a
// BMP.
template <class Draw>
bool Write(const fs::path& file, int w, Draw draw) {
    Surface s = Make(w, kStripHeight);
    cairo_t* cr = cairo_create(s.get());
    draw(cr);
    // The context is destroyed before writing so that all its drawing is done.
    cairo_destroy(cr);
    return WriteBmp(file, s.get());
}

}  // namespace

bool WriteRackPictures(const fs::path& programDir, std::string& error) {
    const fs::path image = programDir / "Image";
    // Each later call puts the write before "&& ok", so every picture is still attempted after a
    // failure, and ok records whether any failed.
    bool ok = Write(image / "RackDefault.bmp", kStripWidth, [](cairo_t* cr) { DrawRack(cr, 0); });
    for (int n : {4, 6, 8})
        ok = Write(image / ("Rack" + std::to_string(n) + ".bmp"), kStripWidth, [n](cairo_t* cr) { DrawRack(cr, n); }) && ok;
    ok = Write(image / "SoltEmpty.bmp", kSlotWidth, DrawEmptySlot) && ok;
    // The power-supply slot and the QVP product share the width and orange colour of the power
    // slot; they differ in name and lamp count.
    ok = Write(image / "SoltPower.bmp", kFirstSlot - kPowerLeft, [](cairo_t* cr) { DrawModule(cr, kFirstSlot - kPowerLeft, 0.86, 0.52, 0.16, "PS", 2); }) && ok;
    ok = Write(image / "Product" / "QVP.bmp", kFirstSlot - kPowerLeft,
               [](cairo_t* cr) { DrawModule(cr, kFirstSlot - kPowerLeft, 0.86, 0.52, 0.16, "QVP", 3); }) && ok;
    const struct {
        int id;
        const char* name;
        double r, g, b;
    } modules[] = {{1051, "CPU", 0.20, 0.42, 0.70}, {1052, "DIO", 0.25, 0.55, 0.35}, {1053, "ETH", 0.45, 0.35, 0.65},
                   {1054, "AIO", 0.20, 0.55, 0.60}, {1055, "TMP", 0.70, 0.30, 0.30}};
    // Each module front is one slot wide and written as Product/Module<id>.bmp.
    for (const auto& m : modules)
        ok = Write(image / "Product" / ("Module" + std::to_string(m.id) + ".bmp"), kSlotWidth,
                   [&m](cairo_t* cr) { DrawModule(cr, kSlotWidth, m.r, m.g, m.b, m.name, 6); }) && ok;
    // The reason names only the Image directory, not which picture failed.
    if (!ok) error = "cannot write the rack pictures below " + image.string();
    return ok;
}

}  // namespace demogen
