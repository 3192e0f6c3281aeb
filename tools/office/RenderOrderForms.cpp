// render-order-forms <program folder> <picture folder>: the demo's Excel and Word order forms
// filled with one set of choices through the Office object models, printed by LibreOffice to PDF
// and rasterised, as pictures (order-form-excel.png, order-form-word.png).
#include "platform/office/Excel.h"
#include "platform/office/Handover.h"
#include "platform/office/LegacyConvert.h"
#include "platform/office/Word.h"
#include "platform/pdf/PdfDocument.h"

#include <cairo.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The fixed set of choices that Fill and the Word replacements both use; each key is the
// characteristic name inside the placeholders %name% and %name=value%, and std::map visits the
// keys in sorted order.
const std::map<std::u16string, std::u16string> kChoices = {
    {u"极数", u"3P"}, {u"脱扣曲线", u"C 型"}, {u"额定电流", u"63A"}, {u"分断能力", u"10kA"}, {u"附件", u"辅助触头 OF"}};

// The order form's replacements for one cell text: name placeholders become the chosen value,
// the chosen value's check placeholder a tick, the others nothing.
CString Fill(CString text) {
    // Three passes run for each choice, in this order: %极数% becomes 3P, %极数=3P% becomes √, and any
    // other %极数=…% such as %极数=4P% is deleted. If the deletion ran before the tick, the chosen
    // check placeholder would be deleted too.
    for (const auto& [name, value] : kChoices) {
        text.Replace(CString(u"%") + CString(name.c_str()) + u"%", CString(value.c_str()));
        text.Replace(CString(u"%") + CString(name.c_str()) + u"=" + CString(value.c_str()) + u"%", u"√");
        // The search restarts from the beginning after each deletion; the span from p to q is
        // q-p+1 characters, so p=0, q=7 removes eight. A "%name=" with no closing % ends the loop
        // and stays in the text.
        for (int p = text.Find(CString(u"%") + CString(name.c_str()) + u"="); p >= 0; p = text.Find(CString(u"%") + CString(name.c_str()) + u"=")) {
            const int q = text.Find(u'%', p + 1);
            if (q < 0) break;
            text.Delete(p, q - p + 1);
        }
    }
    // A cell with no placeholder comes back equal to its input, and main uses that equality to
    // skip writing the cell.
    return text;
}

bool SavePdfPage(const fs::path& pdf, const fs::path& png) {
    qv::PdfDocument doc;
    qv::ArgbBuffer pixels;
    // The first page is rendered at scale 1.25; any failure to open or render returns false
    // without writing a file.
    if (!doc.Open(CString::FromUtf8(pdf.string())) || !doc.RenderPage(0, 1.25, &pixels)) return false;
    // The page down to the last row that is not white, with a margin.
    int last = 0;
    // Every pixel is tested with its alpha bits masked off. On a blank page last stays 0, so the
    // picture is 40 rows high, or the page height if that is less.
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if ((pixels.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF) last = y;
    const int height = std::min(pixels.height, last + 40);
    // The surface uses the rendered buffer's own stride, so a smaller height only drops the bottom
    // rows; pixels outlives the surface, which is destroyed before returning.
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.pixels.data()), CAIRO_FORMAT_ARGB32,
                                                             pixels.width, height, pixels.Stride());
    const bool ok = cairo_surface_write_to_png(s, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

// Returns 2 on wrong arguments and 1 on any failure; the work folder is removed only on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render-order-forms <program folder> <picture folder>\n");
        return 2;
    }
    const fs::path program = argv[1], pictures = argv[2];
    const fs::path work = fs::temp_directory_path() / "render-order-forms";
    fs::create_directories(work);
    ::setenv("QV_DOCUMENTS_DIR", work.c_str(), 1);
    ::setenv("QV_OPENER", "", 1);
    ::setenv("DISPLAY", "", 1);
    ::setenv("WAYLAND_DISPLAY", "", 1);
    try {
        Excel::_Application excel;
        if (!excel.CreateDispatch(u"Excel.Application")) return 1;
        Excel::_Worksheet sheet =
            excel.GetWorkbooks().Open(CString::FromUtf8((program / "Templet" / "QVB1-63订货单.xlt").string())).GetWorksheets().GetItem(1);
        Excel::Range used = sheet.GetUsedRange();
        // Cells are addressed 1-based through the sheet's Cells, and the row and column counts are
        // read again from the used range on each pass.
        for (long r = 1; r <= used.GetRows().GetCount(); ++r)
            for (long c = 1; c <= used.GetColumns().GetCount(); ++c) {
                Excel::Range cell = sheet.GetCells().GetItem(r, c);
                const CString text = cell.GetText();
                const CString filled = Fill(text);
                // Only cells whose text changed are written, so every other cell keeps its
                // original content.
                if (filled != text) cell.SetValue(filled);
            }
        excel.SetVisible(TRUE);
        Word::_Application word;
        if (!word.CreateDispatch(u"Word.Application")) return 1;
        word.GetDocuments().Add(CString::FromUtf8((program / "Templet" / "QVB1-125订货单.dot").string()));
        Word::Find find = word.GetSelection().GetFind();
        for (const auto& [name, value] : kChoices) {
            const CString n(name.c_str()), v(value.c_str());
            // In Word's Find.Execute order the flags are MatchCase, MatchWholeWord,
            // MatchWildcards, MatchSoundsLike, MatchAllWordForms, Forward, Wrap and Format; the
            // three calls follow the same order as Fill.
            find.Execute(u"%" + n + u"%", 0, 0, 0, 0, 0, 1, 1, 0, v, Word::wdReplaceAll);
            find.Execute(u"%" + n + u"=" + v + u"%", 0, 0, 0, 0, 0, 1, 1, 0, u"√", Word::wdReplaceAll);
            // MatchWildcards is on only here, so the * matches whatever value remains in the
            // unchosen check placeholders.
            find.Execute(u"%" + n + u"=*%", 0, 0, 1, 0, 0, 1, 1, 0, u"", Word::wdReplaceAll);
        }
        word.SetVisible(TRUE);
    } catch (COleDispatchException* e) {
        std::fprintf(stderr, "render-order-forms: %s\n", e->GetErrorMessage().ToUtf8().c_str());
        e->Delete();
        return 1;
    }
    const auto files = qv::office::HandedOverFiles();
    const char* names[] = {"order-form-excel.png", "order-form-word.png"};
    // The handed-over files are taken in order, the first as the Excel picture and the second as
    // the Word picture. Fewer than two files produce fewer pictures and still exit 0.
    for (std::size_t i = 0; i < files.size() && i < 2; ++i) {
        const fs::path pdf = work / (std::string("form") + std::to_string(i) + ".pdf");
        std::string error;
        // On failure the error is printed and the work folder is left in place.
        if (!qv::office::ConvertFile(files[i], "pdf", "pdf", pdf.string(), error) || !SavePdfPage(pdf, pictures / names[i])) {
            std::fprintf(stderr, "render-order-forms: %s\n", error.c_str());
            return 1;
        }
    }
    fs::remove_all(work);
    return 0;
}
