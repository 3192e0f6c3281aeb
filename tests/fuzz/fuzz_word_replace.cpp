// Replace-all over a document made of fuzzed paragraphs and runs, with tabs, breaks and
// reference marks between them: a plain find gives what replacing in each stretch between two
// stops gives (no match across a stop, every run written once); a wildcard find ends and leaves
// the stops where they were; the replaced document saves and loads again, whatever characters the
// replacement holds.
#include "platform/office/DocumentFile.h"
#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Run contents that end a stretch: a plain find must never match across one, and CountStops counts
// them to prove that none was lost.
const char* const kStops[] = {"<w:tab/>", "<w:br/>", "<w:footnoteReference w:id=\"1\"/>", "<w:drawing/>"};

// Replaces left to right without overlaps, resuming after the inserted text so it is never scanned
// again. Example: "aaa", find "a", with "ab" gives "abaa", then a match at 2 gives "ababa", then
// one at 4 gives "ababab". An empty find returns the text untouched, since it would otherwise
// match at every place forever.
std::u16string ReplacedStretch(std::u16string text, const std::u16string& find, const std::u16string& with) {
    if (find.empty()) return text;
    for (std::size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, at + with.size()))
        text.replace(at, find.size(), with);
    return text;
}

int CountStops(const std::string& xml) {
    int n = 0;
    for (const char* stop : kStops)
        for (std::size_t at = xml.find(stop); at != std::string::npos; at = xml.find(stop, at + 1)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool wildcards = in.ConsumeBool();
    const std::string findUtf8 = in.ConsumeRandomLengthString(12);
    const std::string withUtf8 = in.ConsumeRandomLengthString(8);
    // Both strings are taken from the input before the body, so the rest of the input drives the
    // document's shape.
    const std::u16string find = fuzz::Text(findUtf8).str(), with = fuzz::Text(withUtf8).str();
    // What a document keeps of the replacement: XML holds no control characters but these.
    std::u16string kept;
    // The expected text uses kept, while ReplaceAll is handed the unfiltered with, so the document
    // must drop exactly these characters.
    for (char16_t c : with)
        if ((c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c != 0xFFFE && c != 0xFFFF) kept += c;

    // Paragraphs of runs over a small alphabet, so that finds do match; the expected text of a
    // plain, case-sensitive find is built beside.
    std::string body;
    std::u16string expected;
    // Up to six paragraphs, but the loop ends early once the input runs out; stops counts every
    // stop actually written.
    const int paragraphs = in.ConsumeIntegralInRange(1, 6);
    int stops = 0;
    for (int p = 0; p < paragraphs && in.remaining_bytes() > 0; ++p) {
        body += "<w:p>";
        std::u16string stretch;
        const int runs = in.ConsumeIntegralInRange(0, 12);
        for (int r = 0; r < runs; ++r) {
            const int kind = in.ConsumeIntegralInRange(0, 7);
            // About one run in eight is a stop. It closes the current stretch: what has gathered
            // so far is replaced on its own and added to the expected text.
            if (kind == 0) {
                body += std::string("<w:r>") + kStops[in.ConsumeIntegralInRange(0, 3)] + "</w:r>";
                expected += ReplacedStretch(stretch, find, kept);
                stretch.clear();
                ++stops;
                continue;
            }
            const std::string run = in.ConsumeRandomLengthString(6);
            std::string safe;
            // Each byte maps by its value modulo 5 onto the five characters, so byte 65 gives 'a'
            // and byte 67 gives '%', and small finds match often.
            for (char c : run) safe += "ab%=*"[static_cast<unsigned char>(c) % 5];
            body += "<w:r><w:t xml:space=\"preserve\">" + safe + "</w:t></w:r>";
            // Runs inside a stretch join without a break, so an expected match may span several
            // runs.
            stretch += fuzz::Text(safe).str();
        }
        // Each paragraph ends its last stretch and adds a newline, which is how the comparison
        // below expects the document's text to separate paragraphs.
        expected += ReplacedStretch(stretch, find, kept) + u"\n";
        body += "</w:p>";
    }

    // The smallest package that names word/document.xml as its main part: the content types, the
    // root relationship and the body.
    qv::office::Package pkg;
    pkg["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    pkg["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>";
    pkg["word/document.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                               body + "</w:body></w:document>";
    const auto dir = fuzz::FreshFolder();
    const std::string file = (dir / "form.docx").string();
    std::string error;
    if (!qv::office::WritePackage(file, pkg, error)) fuzz::Fail("the document could not be written: " + error);
    auto doc = qv::office::Document::Load(file, error);
    if (!doc) fuzz::Fail("a document of our own did not load: " + error);

    const std::u16string before = doc->Text();
    // A negative count is taken as a refusal, after which the text must be exactly as before.
    const int found = doc->ReplaceAll(find, with, {true, wildcards}, error);
    // Only a plain, non-empty find is held to the expected text; wildcard finds are only required
    // to end and keep their stops.
    if (!wildcards && !find.empty() && doc->Text() != expected) fuzz::Fail("a plain replace-all differs from replacing in each stretch");
    if (found < 0 && doc->Text() != before) fuzz::Fail("a refused replace-all changed the document");
    const std::string copy = (dir / "copy.docx").string();
    if (!doc->Save(copy, error)) fuzz::Fail("a replaced document could not be saved: " + error);
    qv::office::Package saved;
    if (!qv::office::ReadPackage(copy, saved, error)) fuzz::Fail("a saved document cannot be read: " + error);
    // The saved XML must hold as many stops as were written, whatever the replacement contained.
    if (CountStops(saved["word/document.xml"]) != stops)
        fuzz::Fail("a replacement took a tab, break, mark or picture away: " + std::to_string(stops) + " written, " +
                   std::to_string(CountStops(saved["word/document.xml"])) + " kept in " + saved["word/document.xml"]);
    if (!qv::office::Document::Load(copy, error)) fuzz::Fail("a saved document does not load again: " + error);
    return 0;
}
