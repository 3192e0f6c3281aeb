// Workbook and document packages (Office Open XML): any bytes load or are refused with a
// reason; what loads is saved and loads again.
#include "platform/office/DocumentFile.h"
#include "platform/office/WorkbookFile.h"
#include "tests/fuzz/FuzzSupport.h"

// The same bytes are tried both as a workbook and as a document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::FreshFolder();
    const std::string file = (dir / "book.xlsx").string();
    fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (auto book = qv::office::Workbook::Load(file, error)) {
        for (const auto& sheet : book->sheets) {
            std::string text;
            (void)book->DisplayText(*sheet, 1, 1, text);
        }
        const std::string copy = (dir / "copy.xlsx").string();
        // Reloading is only required when the save succeeds; a refused save is not a failure here.
        if (book->Save(copy, error) && !qv::office::Workbook::Load(copy, error))
            fuzz::Fail("a saved workbook does not load again: " + error);
    } else if (error.empty()) {
        fuzz::Fail("a workbook was refused without a reason");
    }
    // Cleared so that the workbook's message cannot satisfy the document's check for a reason.
    error.clear();
    if (auto document = qv::office::Document::Load(file, error)) {
        const std::string copy = (dir / "copy.docx").string();
        if (document->Save(copy, error) && !qv::office::Document::Load(copy, error))
            fuzz::Fail("a saved document does not load again: " + error);
    } else if (error.empty()) {
        fuzz::Fail("a document was refused without a reason");
    }
    return 0;
}
