// The history combo's archive (a 16-bit count, the entries, the current text): any file reads
// to entries or to an archive error, never past its end.
#include "platform/sys/CArchive.h"
#include "platform/sys/CFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::FreshFolder();
    fuzz::WriteBytes(dir / "history.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    CFile file;
    if (!file.Open(CString::FromUtf8((dir / "history.dat").string()), CFile::modeRead)) return 0;
    CArchive ar(&file, CArchive::load);
    long long total = 0;
    try {
        WORD n = 0;
        ar >> n;
        for (WORD i = 0; i < n; ++i) {
            CString entry;
            ar >> entry;
            total += entry.GetLength();
        }
        CString text;
        ar >> text;
        total += text.GetLength();
    } catch (const CArchiveException&) {
    } catch (const CFileException&) {
    }
    if (total > static_cast<long long>(size)) fuzz::Fail("an archive read more text than the file holds");
    return 0;
}
