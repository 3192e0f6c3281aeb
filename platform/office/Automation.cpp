#include "platform/office/AutomationObjects.h"
#include "platform/office/LegacyConvert.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qv::office {

namespace fs = std::filesystem;

void ThrowAutomationError(const std::string& description) {
    // DISP_E_EXCEPTION: the error the framework reports for a failed automation call.
    throw new COleDispatchException(CString::FromUtf8(description), static_cast<HRESULT>(0x80020009u));
}

namespace {

enum class Kind { Missing, Package, Legacy, Other };

Kind Sniff(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return Kind::Missing;
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), 8);
    if (in.gcount() >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) return Kind::Package;
    static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (in.gcount() == 8 && std::equal(head, head + 8, ole)) return Kind::Legacy;
    return Kind::Other;
}

// The converter writes the legacy built-in dates and times as formats of its own; a workbook
// takes them back as the built-in formats they were.
void AfterConversion(Workbook& workbook) { workbook.styles.TakeBackBuiltinFormats(); }
void AfterConversion(Document&) {}

// The legacy file converted into a temporary package that is removed once read.
template <class T, class Loader>
std::shared_ptr<T> LoadConverted(const std::string& nativePath, const char* format, Loader load, std::string& error) {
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
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}

template <class T, class Loader>
std::shared_ptr<T> LoadAny(const std::string& nativePath, const char* format, const char* what, Loader load) {
    std::string error;
    std::shared_ptr<T> result;
    switch (Sniff(nativePath)) {
    case Kind::Missing: ThrowAutomationError("cannot open " + nativePath + ": no such file");
    case Kind::Package: result = load(nativePath, error); break;
    case Kind::Legacy: result = LoadConverted<T>(nativePath, format, load, error); break;
    case Kind::Other: ThrowAutomationError(nativePath + " is not " + what);
    }
    if (!result) ThrowAutomationError("cannot open " + nativePath + ": " + error);
    return result;
}

}  // namespace

std::shared_ptr<Workbook> LoadWorkbookFile(const std::string& nativePath) {
    return LoadAny<Workbook>(nativePath, "xlsx", "a workbook", [](const std::string& p, std::string& e) { return Workbook::Load(p, e); });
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
