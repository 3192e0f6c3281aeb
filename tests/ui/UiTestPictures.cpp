/*
 * Writes the picture files that the image button and viewer tests load. Each writer makes a cairo
 * surface, paints plain rectangles through Fill, releases the context and then saves the surface
 * as PNG. The PDF writer instead ends its page and lets the surface write the file as it is
 * destroyed. Fill uses the SOURCE operator, so a rectangle replaces the pixels under it, alpha
 * included, instead of blending with them.
 */
#include "UiTestPictures.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace qvtest {

namespace {

void Fill(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b, double a) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

}  // namespace

void WriteButtonPicture(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    cairo_t* cr = cairo_create(s);
    Fill(cr, 0, 0, 10, 15, 1, 0, 0, 1);
    Fill(cr, 10, 0, 10, 15, 1, 1, 1, 1);
    Fill(cr, 0, 15, 20, 5, 0, 0, 0, 0);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.string().c_str());
    cairo_surface_destroy(s);
}

void WriteBluePicture(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20);
    cairo_t* cr = cairo_create(s);
    Fill(cr, 0, 0, 20, 20, 0, 0, 1, 1);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.string().c_str());
    cairo_surface_destroy(s);
}

void WriteHalvesPicture(const std::filesystem::path& file, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    Fill(cr, 0, 0, width / 2.0, height, 1, 0, 0, 1);
    // The right half starts where the left one ends and takes the rest. For an odd width such as
    // 41 the halves meet at 20.5, and the middle column is a mix of red and blue.
    Fill(cr, width / 2.0, 0, width - width / 2.0, height, 0, 0, 1, 1);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.string().c_str());
    cairo_surface_destroy(s);
}

void WriteRedPdf(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_pdf_surface_create(file.string().c_str(), 200, 100);
    cairo_t* cr = cairo_create(s);
    Fill(cr, 0, 0, 200, 100, 1, 0, 0, 1);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Destroying the PDF surface finishes the document and completes the file on disk.
    cairo_surface_destroy(s);
}

}  // namespace qvtest
