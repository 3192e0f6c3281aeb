#include "platform/office/AutomationObjects.h"
#include "platform/office/LegacyConvert.h"
#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"
#include "platform/office/PasswordProtection.h"
#include "platform/sys/TextEncoding.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace qv::office {

namespace fs = std::filesystem;

void ThrowAutomationError(const std::string& description) {
    // DISP_E_EXCEPTION: the error the framework reports for a failed automation call.
    throw new COleDispatchException(CString::FromUtf8(description), static_cast<HRESULT>(0x80020009u));
}

namespace {

// OldSheet: a worksheet of the spreadsheet's versions before OLE files (2.x, 3.0, 4.0), a bare
// stream of records that the converter reads as it reads the later binary files.
enum class Kind { Missing, Package, Legacy, OldSheet, Other };

Kind Sniff(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return Kind::Missing;
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), 8);
    if (in.gcount() >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) return Kind::Package;
    static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (in.gcount() == 8 && std::equal(head, head + 8, ole)) return Kind::Legacy;
    // Their first record is the stream's beginning (0x0009, 0x0209 or 0x0409) with 4 to 16 bytes
    // of data, naming a worksheet, chart, macro sheet or (4.0) workbook.
    if (in.gcount() == 8 && head[0] == 0x09 && head[1] <= 4 && head[1] % 2 == 0 && head[3] == 0 && head[2] >= 4 && head[2] <= 16) {
        const unsigned type = head[6] | head[7] << 8;
        if (type == 0x0010 || type == 0x0020 || type == 0x0040 || type == 0x0100) return Kind::OldSheet;
    }
    return Kind::Other;
}

// The converter writes the legacy built-in dates and times as formats of its own; a workbook
// takes them back as the built-in formats they were.
void AfterConversion(Workbook& workbook) { workbook.styles.TakeBackBuiltinFormats(); }
void AfterConversion(Document&) {}

// The Chinese built-in dates and times (ids 27-35) as the converter writes them in its Chinese
// profile. In its US English profile they come out as its short date (taken back as id 14) or
// as "[$-409]h:mm:ss", and a time column would show dates or English times.
const std::pair<const char*, int> kChineseBuiltins[] = {
    {"[$-804]yyyy\\年m\\月", 27},       {"[$-804]m\\月d\\日", 28},
    {"[$-804]m\\-d\\-yy", 30},          {"[$-804]yyyy\\年m\\月d\\日", 31},
    {"[$-804]h\\时mm\\分", 32},         {"[$-804]h\\时mm\\分ss\\秒", 33},
    {"[$-804]AM/PMh\\时mm\\分", 34},    {"[$-804]AM/PMh\\时mm\\分ss\\秒", 35},
};

bool MayHoldChineseBuiltins(const Workbook& book, int xf) {
    return book.styles.Format(xf).numFmtId == 14 || book.styles.FormatCode(xf) == "[$-409]h:mm:ss";
}

// The Chinese profile keeps those formats apart, but gives the workbook its own Chinese default
// font (every column's width changes with it): where the US English conversion may hold them,
// the file is converted once more in the Chinese profile only to learn, cell by cell, which
// built-in each date or time was. True when a cell took one back.
bool TakeBackChineseBuiltins(Workbook& book, const std::string& nativePath, const char* format, const fs::path& scratch) {
    bool candidates = false;
    for (const auto& sheet : book.sheets)
        for (const auto& [position, cell] : sheet->cells) candidates = candidates || MayHoldChineseBuiltins(book, cell.style);
    if (!candidates) return false;
    const std::string chinesePath = (scratch / (std::string("chinese.") + format)).string();
    std::string error;
    if (!ConvertFile(nativePath, format, format, chinesePath, error, "zh-CN")) return false;
    const std::shared_ptr<Workbook> chinese = Workbook::Load(chinesePath, error);
    if (!chinese) return false;
    bool changed = false;
    std::map<std::pair<int, int>, int> restyled;  // (style, built-in id) -> style
    for (std::size_t s = 0; s < book.sheets.size() && s < chinese->sheets.size(); ++s) {
        for (auto& [position, cell] : book.sheets[s]->cells) {
            if (!MayHoldChineseBuiltins(book, cell.style)) continue;
            const Cell* there = chinese->sheets[s]->Find(position.first, position.second);
            if (!there) continue;
            const std::string code = chinese->styles.FormatCode(there->style);
            int id = -1;
            for (const auto& [converted, builtin] : kChineseBuiltins)
                if (code == converted) id = builtin;
            if (id < 0) continue;
            auto [it, added] = restyled.try_emplace({cell.style, id}, 0);
            if (added) {
                CellFormat f = book.styles.Format(cell.style);
                f.numFmtId = id;
                it->second = book.styles.AddFormat(f);
            }
            cell.style = it->second;
            changed = true;
        }
    }
    return changed;
}
bool TakeBackChineseBuiltins(Document&, const std::string&, const char*, const fs::path&) { return false; }

// Converted legacy files are kept in the user's cache, under a name made from the file's path,
// size, modification time and the format converted to: a template filled again and again is
// converted once (the converter takes seconds), and a changed file is converted afresh.
fs::path ConvertedCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    fs::path base;
    if (xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".cache";
    else return fs::path();
    return base / "quarvelin" / "converted";
}

// The cache's key of a file: its absolute path, size and modification time; empty when the file
// cannot be examined.
std::string ConvertedKey(const std::string& nativePath, const char* format) {
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) != 0) return std::string();
    std::error_code ec;
    const std::string absolute = fs::absolute(nativePath, ec).lexically_normal().string();
    return absolute + "\n" + std::to_string(static_cast<long long>(st.st_size)) + "\n" +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long long>(st.st_mtim.tv_nsec)) + "\n" + format + "\n" +
           // A copy made by an earlier way of converting is no hit.
           "converted in the en-US profile, Chinese built-in dates taken back\n";
}

std::string HexHash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The legacy file converted into a package: taken from the cache when it holds this version of
// the file, else converted in a temporary folder (removed once read) and kept in the cache.
template <class T, class Loader>
std::shared_ptr<T> LoadConverted(const std::string& nativePath, const char* format, Loader load, std::string& error) {
    const std::string key = ConvertedKey(nativePath, format);
    const fs::path cache = ConvertedCacheFolder();
    fs::path cached, cachedKey;
    if (!key.empty() && !cache.empty()) {
        const std::string name = HexHash(key);
        cached = cache / (name + "." + format);
        cachedKey = cache / (name + ".key");
        std::error_code ec;
        // The key file names what the copy was made from; another file with the same hash is no hit.
        std::string stored;
        if (fs::is_regular_file(cached, ec) && qv::ReadFileBytes(cachedKey.string(), stored) && stored == key) {
            std::string ignored;
            if (std::shared_ptr<T> hit = load(cached.string(), ignored)) {
                AfterConversion(*hit);
                return hit;
            }
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-open-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        error = "cannot make a temporary folder";
        return nullptr;
    }
    const fs::path dir(buf.data());
    const std::string converted = (dir / (std::string("converted.") + format)).string();
    std::shared_ptr<T> result;
    if (ConvertFile(nativePath, format, format, converted, error)) result = load(converted, error);
    if (result) AfterConversion(*result);
    // The copy kept holds what was taken back: a workbook with them is written over it.
    bool keep = true;
    if (result && TakeBackChineseBuiltins(*result, nativePath, format, dir)) keep = result->Save(converted, error);
    if (result && keep && !cached.empty()) {
        // A cache that cannot be written only costs the next conversion.
        std::error_code ec;
        fs::create_directories(cache, ec);
        std::string bytes;
        if (!ec && qv::ReadFileBytes(converted, bytes) && qv::WriteFileBytes(cached.string(), bytes))
            qv::WriteFileBytes(cachedKey.string(), key);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}

// A package whose workbook part is binary (.xlsb): the converter reads it as it reads the
// legacy files.
bool BinaryWorkbook(const std::string& nativePath) {
    Package pkg;
    std::string mainPart, error;
    return ReadPackage(nativePath, pkg, error) && ReadMainPartName(pkg, mainPart, error) && mainPart.ends_with(".bin");
}
bool BinaryPackage(const std::string& nativePath, const Workbook*) { return BinaryWorkbook(nativePath); }
bool BinaryPackage(const std::string&, const Document*) { return false; }

template <class T, class Loader>
std::shared_ptr<T> LoadAny(const std::string& nativePath, const char* format, const char* what, Loader load, bool oldSheets = false) {
    std::string error;
    std::shared_ptr<T> result;
    switch (Sniff(nativePath)) {
    case Kind::Missing: ThrowAutomationError("cannot open " + nativePath + ": no such file");
    case Kind::Package:
        result = load(nativePath, error);
        if (!result && BinaryPackage(nativePath, static_cast<const T*>(nullptr))) result = LoadConverted<T>(nativePath, format, load, error);
        break;
    case Kind::OldSheet:
        if (!oldSheets) ThrowAutomationError(nativePath + " is not " + what);
        [[fallthrough]];
    case Kind::Legacy:
        // The converter cannot read what a password keeps: the file is refused for that reason.
        if (PasswordProtected(nativePath)) ThrowAutomationError("cannot open " + nativePath + ": " + kPasswordProtected);
        result = LoadConverted<T>(nativePath, format, load, error);
        break;
    case Kind::Other: ThrowAutomationError(nativePath + " is not " + what);
    }
    if (!result) ThrowAutomationError("cannot open " + nativePath + ": " + error);
    return result;
}

}  // namespace

std::shared_ptr<Workbook> LoadWorkbookFile(const std::string& nativePath) {
    return LoadAny<Workbook>(nativePath, "xlsx", "a workbook", [](const std::string& p, std::string& e) { return Workbook::Load(p, e); }, true);
}

std::shared_ptr<Document> LoadDocumentFile(const std::string& nativePath) {
    return LoadAny<Document>(nativePath, "docx", "a document", [](const std::string& p, std::string& e) { return Document::Load(p, e); });
}

}  // namespace qv::office

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR progId) {
    ReleaseDispatch();
    const CString name(progId ? progId : u"");
    // The program's catalogues keep their templates and workbooks in the legacy formats, so an
    // application without the converter could not do the program's work: it does not start.
    if (!qv::office::ConverterAvailable()) return FALSE;
    if (name.CompareNoCase(u"Excel.Application") == 0) {
        Attach(std::make_shared<qv::office::ExcelApp>());
        return TRUE;
    }
    if (name.CompareNoCase(u"Word.Application") == 0) {
        Attach(std::make_shared<qv::office::WordApp>());
        return TRUE;
    }
    return FALSE;
}

void COleDispatchDriver::ThrowNotAttached() { qv::office::ThrowAutomationError("the automation object is not attached"); }
