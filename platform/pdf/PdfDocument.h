// A PDF document opened for showing its pages: page count, page sizes and pages rendered into
// ArgbBuffer pixels (the cairo ARGB32 layout) at a chosen scale. The PDF view draws with it.
//
// A missing, damaged or password-protected file opens as a document of zero pages.
// Thread-safety: one document belongs to one thread; separate documents are independent.
#pragma once

#include "platform/base/CString.h"
#include "platform/gdi/ArgbBuffer.h"

#include <memory>

namespace qv {

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Opens a Windows-style path, closing any document open before; FALSE when nothing opened.
    BOOL Open(const CString& path);
    void Close();

    int GetPageCount() const;
    // The page size in points (1/72 inch); FALSE for a page that does not exist.
    BOOL GetPageSize(int page, double* width, double* height) const;
    // The page on white, (page width x scale) by (page height x scale) pixels, rounded up.
    // FALSE (pixels empty) for a page that does not exist or a size no surface can hold.
    BOOL RenderPage(int page, double scale, ArgbBuffer* pixels) const;

private:
    struct Holder;
    std::unique_ptr<Holder> m_doc;
};

}  // namespace qv
