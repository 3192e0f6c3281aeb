/*
 * Writes the test input files. WritePixbufFile turns an ARGB callback into a gdk-pixbuf and saves
 * it with the named saver. WriteGifFile writes a fixed byte array, and WriteTwoPagePdf draws two
 * pages on a cairo PDF surface. Failures become gtest fatal failures that return from the writing
 * function.
 */
#include "PictureFiles.h"

#include "tests/support/TestSupport.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

namespace gdiplustest {

void WritePixbufFile(const std::filesystem::path& path, const char* saver, int width, int height,
                     const PixelFunction& pixel, bool withAlpha)
{
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, withAlpha, 8, width, height);
    ASSERT_NE(pb, nullptr);
    const int n = gdk_pixbuf_get_n_channels(pb);
    // Rows are addressed by the rowstride, which can be larger than width times channels.
    const int stride = gdk_pixbuf_get_rowstride(pb);
    guchar* data = gdk_pixbuf_get_pixels(pb);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = pixel(x, y);
            guchar* p = data + y * stride + x * n;
            // Splits straight ARGB into R, G and B bytes, with A added only when the pixbuf has an
            // alpha channel.
            p[0] = static_cast<guchar>(argb >> 16);
            p[1] = static_cast<guchar>(argb >> 8);
            p[2] = static_cast<guchar>(argb);
            if (withAlpha)
                p[3] = static_cast<guchar>(argb >> 24);
        }
    }
    GError* error = nullptr;
    const gboolean ok = gdk_pixbuf_save(pb, path.c_str(), saver, &error, nullptr);
    // The pixbuf is released before the check, so a failed save does not leak it.
    g_object_unref(pb);
    ASSERT_TRUE(ok) << (error ? error->message : "");
}

void WriteGifFile(const std::filesystem::path& path)
{
    static const unsigned char kGif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x02, 0x00, 0xF1, 0x00, 0x00, 0xFF, 0x00,
        0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x02, 0x00, 0x00, 0x02, 0x05, 0x44, 0x34, 0x23, 0x01, 0x05, 0x00, 0x3B};
    qvtest::WriteFile(path, std::string(reinterpret_cast<const char*>(kGif), sizeof(kGif)));
}

void WriteTwoPagePdf(const std::filesystem::path& path)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 200, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 100, 100);
    cairo_fill(cr);
    cairo_show_page(cr);
    // Sets the size of the next page, before anything is drawn on it.
    cairo_pdf_surface_set_size(surface, 100, 300);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes the file out; the status then shows whether any step failed.
    cairo_surface_finish(surface);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

}  // namespace gdiplustest
