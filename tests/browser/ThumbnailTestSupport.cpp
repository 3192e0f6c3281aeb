/*
 * Writes the test pictures byte by byte or through GDI+, builds the Folder catalogue on
 * g_adoServer, and collects navigation requests in a static list. SetUp installs resources, resets
 * the headless host, clears the list and routes the pages' navigation to RecordRequest. It then
 * points TMPDIR and the program's globals at the test's own folders, saving the old values.
 * TearDown destroys the frame, closes the catalogue and puts every saved value back. Frame creates
 * its window on first use only.
 */
#include "tests/browser/ThumbnailTestSupport.h"

#include "browser/pages/Navigate.h"

#include "browser/pages/PageNavigation.h"
#include "common/EncoderClsid.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/ProductSchema.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/host/HeadlessHost.h"
#include "res/Resources.h"
#include "tests/support/BmpFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace thumbtest {

namespace {

// Little-endian, low byte first: 300 becomes 0x2C then 0x01.
void Le16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// This is the navigator every page calls. A back request is copied field by field because its
// NavBackRequest lives only during the call; other requests keep their parameter as it is. It
// always answers 0.
int RecordRequest(int code, LPARAM param) {
    if (code == NAV_BACK_TO && param) {
        // The request lives only during the call.
        const auto* back = reinterpret_cast<const NavBackRequest*>(param);
        Requests().push_back({code, back->FolderId, back->From});
    } else {
        Requests().push_back({code, param});
    }
    return 0;
}

}  // namespace

void WriteBmp(const fs::path& file, int width, int height, const PixelFn& pixel) {
    qvtest::WriteFile(file, qvtest::BmpBytes(width, height, pixel));
}

void WriteTwoColourGif(const fs::path& file, int width, int height, COLORREF colour,
                       const std::function<int(int x, int y)>& index) {
    std::string data = "GIF89a";
    Le16(data, static_cast<unsigned>(width));
    Le16(data, static_cast<unsigned>(height));
    // Flag 0x80 means a global colour table with size field 0, which is two entries. The two zero
    // bytes after it are the background index and the aspect ratio.
    data += static_cast<char>(0x80);  // global table of two colours
    data += '\0';
    data += '\0';
    // Entry 0 is white and entry 1 is the given colour, which is what the index function chooses
    // between.
    data += "\xFF\xFF\xFF";
    data += static_cast<char>(GetRValue(colour));
    data += static_cast<char>(GetGValue(colour));
    data += static_cast<char>(GetBValue(colour));
    // The image descriptor places one image at (0,0) with the full size and no local colour table.
    data += ',';
    Le16(data, 0);
    Le16(data, 0);
    Le16(data, static_cast<unsigned>(width));
    Le16(data, static_cast<unsigned>(height));
    data += '\0';
    // With a minimum code size of 2, the clear code is 4, the end code is 5 and codes start 3 bits
    // wide.
    data += '\2';  // minimum code size
    // A clear code before every two pixels keeps every code 3 bits wide, so no compression is needed.
    std::vector<int> codes;
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // n runs on across row ends, so pixel pairs may span two rows. For example, three
            // pixels 1, 0, 1 give codes 4, 1, 0, 4, 1 before the end code.
            if (n++ % 2 == 0) codes.push_back(4);
            codes.push_back(index(x, y));
        }
    codes.push_back(5);
    std::string packed;
    unsigned bits = 0, count = 0;
    for (int code : codes) {
        // Codes are packed from the lowest bit up. For example, 4 then 1 fill bits 0-5 as 4 | 1 <<
        // 3 = 12, and a byte is emitted each time 8 bits are waiting.
        bits |= static_cast<unsigned>(code) << count;
        count += 3;
        while (count >= 8) {
            packed += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    // Bits left over are flushed in one last byte, with its high bits zero.
    if (count > 0) packed += static_cast<char>(bits & 0xFF);
    // The data goes out in sub-blocks of at most 255 bytes, each after its length byte. 600 packed
    // bytes become blocks of 255, 255 and 90.
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t len = std::min<size_t>(255, packed.size() - i);
        data += static_cast<char>(len);
        data += packed.substr(i, len);
    }
    // A zero-length block ends the image data, and ';' ends the file.
    data += '\0';
    data += ';';
    qvtest::WriteFile(file, data);
}

void WriteJpeg(const fs::path& file, int width, int height, COLORREF colour) {
    Gdiplus::Bitmap bitmap(width, height, Gdiplus::PixelFormat24bppRGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, Gdiplus::Color(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    CLSID jpeg;
    // A failed assertion here returns from WriteJpeg at once, so no file is written.
    ASSERT_GE(GetEncoderClsid(u"image/jpeg", &jpeg), 0);
    ASSERT_EQ(Gdiplus::Ok, bitmap.Save(CString::FromUtf8(file.string()), &jpeg));
}

std::vector<NavigationRequest>& Requests() {
    // The static list outlives each test. SetUp clears it, so each test sees only its own
    // requests.
    static std::vector<NavigationRequest> requests;
    return requests;
}

std::optional<std::string> DecodeQr(const fs::path& file) {
    // With --raw and -Sbinary, zbarimg prints the symbol's bytes unchanged. A non-zero exit
    // status, as when no code is found, gives nullopt.
    const std::string command = "zbarimg --raw -q -Sbinary '" + file.string() + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 512> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (status != 0) return std::nullopt;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted, so a comparison does not depend on the order the directory lists its entries in.
    std::sort(names.begin(), names.end());
    return names;
}

void ThumbnailTest::SetUp() {
    InstallResources();
    qv::Headless().Reset();
    Requests().clear();
    SetMainDlgNavigator(&RecordRequest);

    programDir = dir / "prog";
    tempDir = dir / "tmp";
    fs::create_directories(programDir / "image");
    fs::create_directories(tempDir);
    // TMPDIR points at tempDir, so temporary files the pages make land where the tests can count
    // them. The old value, or its absence, is kept for TearDown.
    if (const char* old = std::getenv("TMPDIR")) m_oldTmp = old;
    ::setenv("TMPDIR", tempDir.string().c_str(), 1);

    m_oldAppDir = g_strAppDir;
    m_oldUserId = g_strUserID;
    m_oldAppName = g_strAppName;
    m_oldLeftTree = g_bLeftTree;
    m_oldUserIni = g_strUserIni;
    // The trailing backslash makes "<%InstallPath%>image\\blue.bmp" come out as the program folder
    // followed by image\\blue.bmp.
    g_strAppDir = CString::FromUtf8(programDir.string()) + u"\\";
    g_strUserID = u"u42";
    g_strAppName = u"QuarvelinPelloric";
    g_bLeftTree = FALSE;
    // Not written: every setting at its default unless a test writes the file.
    g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
}

void ThumbnailTest::TearDown() {
    // The frame is destroyed before the catalogue is closed and the globals are restored.
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    g_adoServer.Close();
    SetMainDlgNavigator(nullptr);
    g_strAppDir = m_oldAppDir;
    g_strUserID = m_oldUserId;
    g_strAppName = m_oldAppName;
    g_bLeftTree = m_oldLeftTree;
    g_strUserIni = m_oldUserIni;
    if (m_oldTmp) ::setenv("TMPDIR", m_oldTmp->c_str(), 1);
    else ::unsetenv("TMPDIR");
    qv::Headless().Reset();
}

// Link is written as ten times the id and SmallImage as empty. The first failed insert stops the
// fixture through ASSERT.
void ThumbnailTest::MakeCatalogue(const std::vector<FolderRow>& rows) {
    const CString path = CString::FromUtf8((dir / "Catalog.db").string());
    CString error;
    ASSERT_TRUE(CreateProductDatabase(path, &error)) << error.ToUtf8();
    ASSERT_TRUE(g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path));
    for (const FolderRow& r : rows) {
        CString sql;
        sql.Format(u"insert into Folder (ID,ParentId,Type,Image,SmallImage,Link,Url,FolderName,NameOrder,IsNew) "
                   u"values (%d,%d,%d,'%s','','%d','%s','%s',%d,%d)",
                   r.id, r.parent, r.type, CString::FromUtf8(r.image).GetString(), r.id * 10,
                   CString::FromUtf8(r.url).GetString(), CString::FromUtf8(r.name).GetString(), r.order, r.isNew);
        ASSERT_GE(g_adoServer.Execute(sql), 0) << g_adoServer.LastError.ToUtf8();
    }
}

CWnd& ThumbnailTest::Frame() {
    if (!m_frame.GetSafeHwnd()) {
        // The frame is painted with the button-face colour. COLOR_BTNFACE + 1 is the system-colour
        // form a brush handle takes.
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
        m_frame.CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    }
    return m_frame;
}

}  // namespace thumbtest
