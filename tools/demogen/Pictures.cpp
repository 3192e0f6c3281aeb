/*
 * Renders synthetic catalogue pictures and PDF leaflets with cairo and Pango. WritePicture
 * describes the image with a Picture, and Render paints it onto a white RGB24 surface through the
 * drawing function its kind selects. The file's extension then chooses the encoder: PNG through
 * cairo, JPEG through gdk-pixbuf, and BMP and GIF written byte by byte from the surface's pixels.
 * In the drawings, the picture's seed picks the palette colour and a few variations, and its count
 * gives poles, slots or width steps. WritePdf is separate: it flows titled paragraphs over A4
 * pages, repeating the header on each new page.
 */
#include "Pictures.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

namespace demogen {

namespace {

// A Pango family list: for each glyph the first listed family that has it is used, so Chinese
// captions fall back in this order before generic sans.
constexpr const char* kFont = "WenQuanYi Zen Hei, AR PL UMing CN, sans";

struct Rgb {
    double r, g, b;
};

// The maker's colours: a deep blue, a signal orange, greys.
const Rgb kPalette[] = {{0.07, 0.25, 0.55}, {0.93, 0.45, 0.10}, {0.20, 0.55, 0.30}, {0.55, 0.15, 0.20}, {0.35, 0.35, 0.40}};

void SetColour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Draws a Pango layout whose top-left corner sits at (x, y), wrapped to width at word or character
// breaks; the font and layout are created and released on each call.
void Text(cairo_t* cr, const std::string& text, double x, double y, double width, int points, bool bold, bool centre) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    // Absolute size is in device units, so on these image surfaces points is the text height in
    // pixels.
    pango_font_description_set_absolute_size(font, points * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, centre ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A new sub-path keeps the first arc from being joined by a line to the previous current
    // point; the four quarter arcs then run clockwise from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Without a count, the pole count is 1 + seed % 4, so 1 to 4. Example: width 78, height 88 and 2
// poles give poles 31.2 wide starting at x 7.8 and 39, a body from y 10.56 that is 61.6 high, and
// a caption at y 74.8 in size max(9, 88/14) = 9.
void DrawDevice(cairo_t* cr, const Picture& p) {
    const double w = p.width, h = p.height;
    const int poles = p.count > 0 ? p.count : 1 + static_cast<int>(p.seed % 4);
    const Rgb accent = kPalette[p.seed % 5];
    const double pw = w * 0.8 / poles, top = h * 0.12, bodyH = h * 0.7;
    for (int i = 0; i < poles; ++i) {
        const double x = w * 0.1 + i * pw;
        RoundedRect(cr, x + 1, top, pw - 2, bodyH, 4);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.93);
        // The path is kept so the same rounded outline can be stroked right after the fill.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // the toggle and its window
        cairo_rectangle(cr, x + pw * 0.3, top + bodyH * 0.38, pw * 0.4, bodyH * 0.22);
        SetColour(cr, accent);
        cairo_fill(cr);
        cairo_rectangle(cr, x + pw * 0.35, top + bodyH * 0.12, pw * 0.3, bodyH * 0.08);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_fill(cr);
        // terminal screws
        for (double yy : {top + bodyH * 0.05, top + bodyH * 0.93}) {
            cairo_arc(cr, x + pw / 2, yy, pw * 0.12, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.62);
            cairo_fill(cr);
        }
    }
    if (!p.caption.empty()) {
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        Text(cr, p.caption, 0, top + bodyH + h * 0.03, w, std::max(9, p.height / 14), true, true);
    }
}

// A time-current chart: a 10 by 10 grid stroked as one path, the two axes, then one coloured
// curve.
void DrawCurve(cairo_t* cr, const Picture& p) {
    const double w = p.width, h = p.height, left = w * 0.12, bottom = h * 0.85;
    cairo_set_source_rgb(cr, 0.75, 0.8, 0.85);
    cairo_set_line_width(cr, 0.6);
    for (int i = 0; i <= 10; ++i) {
        cairo_move_to(cr, left + i * (w * 0.82) / 10, h * 0.08);
        cairo_line_to(cr, left + i * (w * 0.82) / 10, bottom);
        cairo_move_to(cr, left, h * 0.08 + i * (bottom - h * 0.08) / 10);
        cairo_line_to(cr, w * 0.94, h * 0.08 + i * (bottom - h * 0.08) / 10);
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, left, h * 0.08);
    cairo_line_to(cr, left, bottom);
    cairo_line_to(cr, w * 0.94, bottom);
    cairo_stroke(cr);
    // a thermal branch and a magnetic step, shifted by the curve letter
    const double shift = (p.seed % 3) * 0.12;
    SetColour(cr, kPalette[p.seed % 5]);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, left + w * 0.05, h * 0.1);
    cairo_curve_to(cr, left + w * 0.12, h * 0.45, left + w * (0.2 + shift), h * 0.55, left + w * (0.3 + shift), h * 0.6);
    cairo_line_to(cr, left + w * (0.3 + shift), h * 0.78);
    cairo_line_to(cr, w * 0.92, h * 0.8);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Text(cr, p.caption, left, h * 0.87, w * 0.8, std::max(9, p.height / 18), false, true);
}

void DrawDimensions(cairo_t* cr, const Picture& p) {
    const double w = p.width, h = p.height;
    // The body widens by a quarter of its base width for each count above 1: count 3 gives 0.4w *
    // 1.5 = 0.6w, and count 5 would give 0.8w, which the clamp below cuts to 0.7w.
    const double bx = w * 0.25, by = h * 0.2, bw = w * 0.4 * (1 + (p.count > 1 ? (p.count - 1) * 0.25 : 0)), bh = h * 0.55;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.4);
    cairo_rectangle(cr, bx, by, std::min(bw, w * 0.7), bh);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.8);
    // Dimension lines: a horizontal one below the body for its width and a vertical one left of it
    // for its height.
    cairo_move_to(cr, bx, by + bh + h * 0.08);
    cairo_line_to(cr, bx + std::min(bw, w * 0.7), by + bh + h * 0.08);
    cairo_move_to(cr, bx - w * 0.08, by);
    cairo_line_to(cr, bx - w * 0.08, by + bh);
    cairo_stroke(cr);
    Text(cr, p.caption, 0, by + bh + h * 0.1, w, std::max(9, p.height / 16), false, true);
}

// Paints the whole surface over the white background, using a diagonal gradient from the palette
// colour to its halfway blend with white; blue (0.07, 0.25, 0.55), for example, ends at (0.535,
// 0.625, 0.775).
void DrawBanner(cairo_t* cr, const Picture& p) {
    const Rgb c = kPalette[p.seed % 5];
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, p.width, p.height);
    cairo_pattern_add_color_stop_rgb(g, 0, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.5 + 0.5, c.g * 0.5 + 0.5, c.b * 0.5 + 0.5);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context keeps its own reference to the source, so the pattern is released right after it
    // is set.
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Text(cr, p.caption, p.width * 0.05, p.height * 0.35, p.width * 0.9, std::max(10, p.height / 7), true, true);
}

// The inner width is split into slots + 1.5 equal units: 1.5 units for the power module, then one
// unit per slot. Width 200 with 4 slots gives sw = 184 / 5.5 ≈ 33.45, and slot i starts at 8 +
// 33.45 * (1.5 + i).
void DrawRack(cairo_t* cr, const Picture& p) {
    cairo_set_source_rgb(cr, 0.3, 0.32, 0.35);
    cairo_rectangle(cr, 4, p.height * 0.15, p.width - 8, p.height * 0.7);
    cairo_fill(cr);
    const int slots = p.count;
    const double sw = (p.width - 16.0) / (slots + 1.5);
    cairo_set_source_rgb(cr, 0.85, 0.55, 0.15);
    cairo_rectangle(cr, 8, p.height * 0.2, sw * 1.5 - 4, p.height * 0.6);
    cairo_fill(cr);
    for (int i = 0; i < slots; ++i) {
        cairo_set_source_rgb(cr, 0.7, 0.72, 0.75);
        cairo_rectangle(cr, 8 + sw * (1.5 + i), p.height * 0.2, sw - 4, p.height * 0.6);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    Text(cr, p.caption, 0, p.height * 0.86, p.width, std::max(9, p.height / 10), false, true);
}

void DrawSlot(cairo_t* cr, const Picture& p) {
    // A non-zero count marks the power slot in orange; zero gives a grey module slot.
    if (p.count) cairo_set_source_rgb(cr, 0.85, 0.55, 0.15);
    else cairo_set_source_rgb(cr, 0.7, 0.72, 0.75);
    cairo_rectangle(cr, 2, 2, p.width - 4, p.height - 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    Text(cr, p.caption, 0, p.height * 0.4, p.width, std::max(8, p.width / 5), false, true);
}

void DrawIcon(cairo_t* cr, const Picture& p) {
    SetColour(cr, kPalette[p.seed % 5]);
    // The corner radius is a fifth of the width, and the caption is half the height tall, but at
    // least 6.
    RoundedRect(cr, 1, 1, p.width - 2, p.height - 2, p.width / 5.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Text(cr, p.caption, 0, p.height * 0.18, p.width, std::max(6, p.height / 2), true, true);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface Render(const Picture& p) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height), cairo_surface_destroy);
    cairo_t* cr = cairo_create(s.get());
    // Filling with white first means any drawing that leaves areas unpainted leaves them white;
    // RGB24 has no alpha to show through.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    switch (p.drawing) {
    case Drawing::Device: DrawDevice(cr, p); break;
    case Drawing::Curve: DrawCurve(cr, p); break;
    case Drawing::Dimensions: DrawDimensions(cr, p); break;
    case Drawing::Banner: DrawBanner(cr, p); break;
    case Drawing::Rack: DrawRack(cr, p); break;
    case Drawing::Slot: DrawSlot(cr, p); break;
    case Drawing::Icon: DrawIcon(cr, p); break;
    }
    cairo_destroy(cr);
    // Flushes so the encoders, which read pixel memory directly, see all the drawing.
    cairo_surface_flush(s.get());
    return s;
}

// Pixel (x, y) of an RGB24 surface as r, g, b.
void PixelAt(cairo_surface_t* s, int x, int y, unsigned char rgb[3]) {
    // Rows are addressed through the surface's stride, which may be larger than 4 * width.
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    // Each RGB24 pixel is a native 32-bit word with red in bits 16 to 23, green in 8 to 15, blue
    // in 0 to 7 and the top byte unused.
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    rgb[0] = (v >> 16) & 0xFF;
    rgb[1] = (v >> 8) & 0xFF;
    rgb[2] = v & 0xFF;
}

// Little-endian, as both BMP and GIF headers need.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool SaveBytes(const std::filesystem::path& file, const std::string& bytes) {
    // Truncation replaces an existing file of the same name; the result is the stream state after
    // the write.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool SaveBmp(cairo_surface_t* s, const std::filesystem::path& file) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Each BMP row is padded to a multiple of 4 bytes: width 38 gives 114 bytes, stored as 116.
    const int rowBytes = (w * 3 + 3) & ~3;
    std::string out = "BM";
    // Header fields in order: file size, reserved, pixel offset 54 (14-byte file header plus
    // 40-byte info header), info header size, width and positive height (bottom-up rows), one
    // plane, 24 bits, no compression, image size, 2835 pixels per metre (about 72 dpi) both ways,
    // and no palette.
    Put32(out, 54 + rowBytes * h);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, w);
    Put32(out, h);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, rowBytes * h);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Rows go out from the bottom up, each pixel in blue, green, red order.
    for (int y = h - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            unsigned char rgb[3];
            PixelAt(s, x, y, rgb);
            row += static_cast<char>(rgb[2]);
            row += static_cast<char>(rgb[1]);
            row += static_cast<char>(rgb[0]);
        }
        // Zero bytes fill the row out to its padded length.
        row.resize(rowBytes, '\0');
        out += row;
    }
    return SaveBytes(file, out);
}

// GIF with a fixed 6x6x6 colour cube plus greys. The image data uses 9-bit codes with a clear
// code every 254 pixels, so the code width never grows: larger than LZW proper, but simple.
bool SaveGif(cairo_surface_t* s, const std::filesystem::path& file) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::string out = "GIF89a";
    Put16(out, w);
    Put16(out, h);
    // The top bit marks a global table, and the low three bits, 7, give 2^(7+1) = 256 entries.
    out += static_cast<char>(0xF7);  // global table of 256 colours
    out += '\0';
    out += '\0';
    unsigned char table[256][3];
    // Entry r*36 + g*6 + b holds levels 0, 51, 102, 153, 204 and 255 per channel.
    for (int i = 0; i < 216; ++i) {
        table[i][0] = static_cast<unsigned char>((i / 36) * 51);
        table[i][1] = static_cast<unsigned char>((i / 6 % 6) * 51);
        table[i][2] = static_cast<unsigned char>((i % 6) * 51);
    }
    // Entries 216 to 255 form a 40-step grey ramp from 0 to 255.
    for (int i = 216; i < 256; ++i) table[i][0] = table[i][1] = table[i][2] = static_cast<unsigned char>((i - 216) * 255 / 39);
    for (auto& c : table) out.append(reinterpret_cast<const char*>(c), 3);
    out += ',';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, w);
    Put16(out, h);
    out += '\0';
    // With minimum code size 8, code 256 is clear and 257 is end, and codes start at 9 bits.
    out += static_cast<char>(8);  // minimum code size
    std::string data;
    unsigned bits = 0, nbits = 0;
    // Codes are packed least significant bit first; fewer than 8 bits are held back between calls,
    // so 16 bits at most are pending.
    auto emit = [&](unsigned code) {
        bits |= code << nbits;
        nbits += 9;
        while (nbits >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            nbits -= 8;
        }
    };
    int sinceClear = 0;
    // After each clear the decoder's table starts at 258 and gains one entry per code, so clearing
    // every 254 pixels keeps it short of 512, where it would widen codes to 10 bits.
    emit(256);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char rgb[3];
            PixelAt(s, x, y, rgb);
            unsigned index;
            // Greys that fall between cube levels go to the grey ramp: 128 gives 216 + 128 * 39 /
            // 255 = 235, whose grey is 124. Other colours round to the nearest cube level per
            // channel, so (237, 115, 26) gives 5*36 + 2*6 + 1 = 193.
            if (rgb[0] == rgb[1] && rgb[1] == rgb[2] && rgb[0] % 51 != 0) index = 216 + rgb[0] * 39 / 255;
            else index = ((rgb[0] + 25) / 51) * 36 + ((rgb[1] + 25) / 51) * 6 + (rgb[2] + 25) / 51;
            if (sinceClear == 254) {
                emit(256);
                sinceClear = 0;
            }
            emit(index);
            ++sinceClear;
        }
    emit(257);
    // Whatever bits remain of the last code are written out in one final byte.
    if (nbits) data += static_cast<char>(bits & 0xFF);
    // GIF data goes in sub-blocks of at most 255 bytes, each with a leading length byte; a
    // zero-length block then ends the image, and ';' ends the file.
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        out += static_cast<char>(n);
        out.append(data, i, n);
    }
    out += '\0';
    out += ';';
    return SaveBytes(file, out);
}

bool SaveJpeg(cairo_surface_t* s, const std::filesystem::path& file) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // A three-channel pixbuf with no alpha; PixelAt writes r, g and b straight into its rows at
    // the pixbuf's own rowstride.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) PixelAt(s, x, y, pixels + y * stride + x * 3);
    // Quality 90. No GError is asked for, so a failure shows only as false.
    const bool ok = gdk_pixbuf_save(pixbuf, file.c_str(), "jpeg", nullptr, "quality", "90", nullptr);
    g_object_unref(pixbuf);
    return ok;
}

}  // namespace

// Renders first, then chooses the encoder by lower-cased extension, so ".PNG" and ".Jpeg" work
// too; any other extension gives false. The parent directory must exist, since nothing here
// creates it.
bool WritePicture(const std::filesystem::path& file, const Picture& picture) {
    Surface s = Render(picture);
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return cairo_surface_write_to_png(s.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
    if (ext == ".jpg" || ext == ".jpeg") return SaveJpeg(s.get(), file);
    if (ext == ".bmp") return SaveBmp(s.get(), file);
    if (ext == ".gif") return SaveGif(s.get(), file);
    return false;
}

bool WritePdf(const std::filesystem::path& file, const std::string& title, const std::vector<std::string>& paragraphs) {
    // A4 in PDF points, with a 56-point margin.
    const double pageW = 595, pageH = 842, margin = 56;
    cairo_surface_t* s = cairo_pdf_surface_create(file.c_str(), pageW, pageH);
    // A fixed date keeps the file the same from one build to the next.
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "2024-01-01T00:00:00");
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_t* cr = cairo_create(s);
    double y = margin;
    // Draws the blue rule and the title at the current y, then moves y down 58 points for the
    // body.
    auto header = [&] {
        cairo_set_source_rgb(cr, 0.07, 0.25, 0.55);
        cairo_rectangle(cr, margin, y, pageW - 2 * margin, 4);
        cairo_fill(cr);
        y += 14;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        Text(cr, title, margin, y, pageW - 2 * margin, 20, true, false);
        y += 44;
    };
    header();
    for (const std::string& para : paragraphs) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string(kFont);
        pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, static_cast<int>((pageW - 2 * margin) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, para.c_str(), -1);
        int lw, lh;
        // Each paragraph is measured first; if it does not fit above the bottom margin, a new page
        // with the header is started before it is drawn.
        pango_layout_get_pixel_size(layout, &lw, &lh);
        if (y + lh > pageH - margin) {
            cairo_show_page(cr);
            y = margin;
            header();
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, margin, y);
        pango_cairo_show_layout(cr, layout);
        y += lh + 10;
        pango_font_description_free(font);
        g_object_unref(layout);
    }
    // Emits the last page; finishing the surface writes the file, and only then does its status
    // show whether writing succeeded.
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace demogen
