/*
 * Writes the program's fixed settings files into a directory. A table of file names and texts is
 * walked in order, and each text goes through WriteIni, which prepends the byte-order mark and
 * puts a carriage return before every newline. Writing stops at the first file that cannot be
 * written, and that file's name is reported through error.
 */
#include "DemoCatalog.h"

#include <fstream>

namespace demogen {

namespace fs = std::filesystem;

namespace {

// Settings files are written as UTF-8 with a byte-order mark and Windows line ends.
bool WriteIni(const fs::path& file, const std::string& text) {
    // Binary mode stops the stream from translating line ends itself, so only the loop below adds
    // carriage returns. trunc makes a rerun replace an earlier file rather than extend it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "\xEF\xBB\xBF";
    for (char c : text) {
        // The newline is kept and preceded by a carriage return, so "a\nb" is written as "a\r\nb".
        if (c == '\n') out << '\r';
        out << c;
    }
    // The stream's state after the last write is the result, so a file that never opened also
    // yields false.
    return static_cast<bool>(out);
}

}  // namespace

bool WriteSettingsFiles(const fs::path& dir, std::string& error) {
    std::error_code ec;
    // A failure to create the directory is dropped here. It then shows up as a failed write of the
    // first file.
    fs::create_directories(dir, ec);
    const struct {
        const char* name;
        const char* text;
    } files[] = {
        {"Start.ini",
         "[REGPROV]\n"
         "appName=QuarvelinPelloric\n"
         "version=3.2\n"
         "country=cn\n"
         "language=chs\n"
         "Record=\n"
         "InfMng=http://www.quarvelin.example/service?app=QuarvelinPelloric\n"
         "\n[Update]\n"
         "UpdateUrl=https://update.quarvelin.example/<%Country%>/\n"
         "UrlMsg=1\n"
         "\n[common]\n"
         "StartPage=0\n"},
        {"Quarvelin.Ini",
         "[common]\n"
         "UserID=\n"
         "DbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.mdb\n"
         "PW=\n"
         "LeftTree=0\n"
         "SingleProductID=0\n"
         "ScrollRate=3.0\n"
         "ListDelay=1.5\n"
         "TabDelay=1.0\n"
         "RestToFirst=0\n"
         "BackRoot=0\n"
         "OnePDF=0\n"
         "\n[Font]\n"
         "Tab=宋体,12,1\n"
         "Name=宋体,12,1\n"
         "EditDimension=Arial,12,0\n"
         "Param=宋体,12,0\n"},
        {"net.ini",
         "[Update]\n"
         "NewInfText1=QVB1-63 小型断路器全新上市，分断能力提升至 10kA\n"
         "NewInfUrl1=http://www.quarvelin.example/news/qvb1-63\n"
         "NewInfText2=2024 版低压电器选型手册已发布，欢迎下载\n"
         "NewInfUrl2=http://www.quarvelin.example/news/catalogue-2024\n"
         "NewInfText3=QV200 可编程控制器在线培训课程开放报名\n"
         "NewInfUrl3=http://training.quarvelin.example/qv200\n"},
        {"UpDwg.Ini",
         "[UpDwg]\n"
         "web=http://dwg.quarvelin.example/Updwg/upDwg.asp?app=<%appName%>&ver=<%version%>&country=<%country%>&lang=<%language%>&user=<%vip%>\n"},
        // The user-interface texts start empty: the dialogs write their own texts into it.
        {"resouce_chs.ini", "; 界面文字：节 = 对话框类名，键 = 控件编号或 title\n"},
    };
    for (const auto& f : files) {
        if (!WriteIni(dir / f.name, f.text)) {
            // Files written before the failing one stay on disk.
            error = std::string("cannot write ") + f.name;
            return false;
        }
    }
    return true;
}

}  // namespace demogen
