/*
 * Wraps the poppler renderer, loaded on demand, behind PdfDocument. Open turns the path into an
 * absolute file URI and keeps the resulting PopplerDocument in a Holder along with the bound
 * function table. GetPageCount, GetPageSize and RenderPage fetch pages through that table, each
 * wrapped in a PageRef so the page reference is dropped on every return path. A null m_doc means
 * no document; GetPageCount then answers zero, and the page range checks rely on that so m_doc is
 * never dereferenced while nothing is open. Pages are drawn through cairo into an ArgbBuffer.
 */
#include "platform/pdf/PdfDocument.h"

#include "platform/gdi/ArgbCairo.h"
#include "platform/sys/PathResolve.h"

#include <cairo.h>
#include <poppler.h>

#include "platform/base/LoadOnDemand.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qv {

namespace {

// The PDF renderer and the thirty-odd libraries it brings (image codecs, colour management, the
// certificate store) cost about a tenth of a second at every start, while pages are shown only by
// the PDF view: the renderer is loaded when the first document is opened.
struct Poppler {
    decltype(&::poppler_document_new_from_file) document_new_from_file = nullptr;
    decltype(&::poppler_document_get_n_pages) document_get_n_pages = nullptr;
    decltype(&::poppler_document_get_page) document_get_page = nullptr;
    decltype(&::poppler_page_get_size) page_get_size = nullptr;
    decltype(&::poppler_page_render) page_render = nullptr;
};

// Null when the renderer cannot be loaded: every document then opens as one of zero pages.
const Poppler* LoadPoppler()
{
    // Same once-only pattern as the other loaders: the lambda runs on the first call only, and a
    // null result is cached rather than retried.
    static const Poppler* const loaded = [] () -> const Poppler* {
        void* library = OpenLibraryOnDemand(QV_POPPLER_LIBRARY, "PDF renderer");
        if (!library) return nullptr;
        static Poppler api;
        const bool all = BindSymbol(library, "poppler_document_new_from_file", &api.document_new_from_file)
            && BindSymbol(library, "poppler_document_get_n_pages", &api.document_get_n_pages)
            && BindSymbol(library, "poppler_document_get_page", &api.document_get_page)
            && BindSymbol(library, "poppler_page_get_size", &api.page_get_size)
            && BindSymbol(library, "poppler_page_render", &api.page_render);
        if (!all) {
            ReportLibraryFailure("PDF renderer");
            return nullptr;
        }
        return &api;
    }();
    return loaded;
}

}  // namespace

// Owns one reference to the document, released when Close or destruction resets m_doc; api travels
// with it so the const methods call through the table without loading again.
struct PdfDocument::Holder {
    const Poppler* api = nullptr;
    PopplerDocument* doc = nullptr;
    ~Holder()
    {
        if (doc)
            g_object_unref(doc);
    }
};

namespace {

// Copying is deleted so one page reference can never be released twice.
struct PageRef {
    PopplerPage* page = nullptr;
    explicit PageRef(PopplerPage* p) : page(p) {}
    ~PageRef()
    {
        if (page)
            g_object_unref(page);
    }
    PageRef(const PageRef&) = delete;
    PageRef& operator=(const PageRef&) = delete;
};

}  // namespace

PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;

BOOL PdfDocument::Open(const CString& path)
{
    // Closing first means a failed open leaves zero pages instead of the previous document.
    Close();
    const std::string native = ResolvePath(path);
    std::error_code ec;
    // The error_code overloads report failure instead of throwing; a missing path or a directory
    // fails here, before the renderer is ever loaded.
    if (native.empty() || !std::filesystem::is_regular_file(native, ec))
        return FALSE;
    // g_filename_to_uri accepts only absolute file names, so relative paths are made absolute
    // first.
    const std::string absolute = std::filesystem::absolute(native, ec).string();
    if (ec)
        return FALSE;
    const Poppler* api = LoadPoppler();
    if (!api)
        return FALSE;
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, &error);
    if (!uri) {
        g_clear_error(&error);
        return FALSE;
    }
    // No password is passed, so an encrypted document fails here and yields null.
    PopplerDocument* doc = api->document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    g_clear_error(&error);
    if (!doc)
        return FALSE;
    m_doc = std::make_unique<Holder>();
    m_doc->api = api;
    m_doc->doc = doc;
    return TRUE;
}

void PdfDocument::Close() { m_doc.reset(); }

int PdfDocument::GetPageCount() const { return m_doc ? m_doc->api->document_get_n_pages(m_doc->doc) : 0; }

BOOL PdfDocument::GetPageSize(int page, double* width, double* height) const
{
    // When nothing is open, GetPageCount is 0, so this check also keeps m_doc from being
    // dereferenced.
    if (page < 0 || page >= GetPageCount())
        return FALSE;
    PageRef ref(m_doc->api->document_get_page(m_doc->doc, page));
    if (!ref.page)
        return FALSE;
    double w = 0;
    double h = 0;
    m_doc->api->page_get_size(ref.page, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return TRUE;
}

BOOL PdfDocument::RenderPage(int page, double scale, ArgbBuffer* pixels) const
{
    *pixels = ArgbBuffer();
    // The negated test rejects zero, negative and NaN scales alike.
    if (page < 0 || page >= GetPageCount() || !(scale > 0))
        return FALSE;
    PageRef ref(m_doc->api->document_get_page(m_doc->doc, page));
    if (!ref.page)
        return FALSE;
    double w = 0;
    double h = 0;
    m_doc->api->page_get_size(ref.page, &w, &h);
    // Example: an A4 page of 595 by 842 points at scale 1.5 gives 892.5 and 1263, so 893 by 1263
    // pixels.
    const double pw = std::ceil(w * scale);
    const double ph = std::ceil(h * scale);
    // Written as a negation so a NaN page size also fails.
    if (!(pw >= 1 && ph >= 1 && pw <= ArgbBuffer::kMaxSide && ph <= ArgbBuffer::kMaxSide))
        return FALSE;
    // The fill value is opaque white in ARGB32, so areas the page leaves undrawn stay white.
    if (!pixels->Allocate(static_cast<int>(pw), static_cast<int>(ph), 0xFFFFFFFFu))
        return FALSE;
    cairo_t* cr = CreateCairoForBuffer(*pixels);
    // poppler draws in points; scaling the context first maps each point to scale pixels.
    cairo_scale(cr, scale, scale);
    m_doc->api->page_render(ref.page, cr);
    // Flushing before the context is destroyed makes sure the drawing has reached the buffer
    // memory before the caller reads it.
    cairo_surface_flush(cairo_get_target(cr));
    cairo_destroy(cr);
    return TRUE;
}

}  // namespace qv
