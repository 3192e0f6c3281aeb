#include "DemoContentPages.h"

#include "Pictures.h"
#include "data/NodeTypes.h"

#include <fstream>
#include <vector>

namespace demogen {

namespace fs = std::filesystem;

namespace {

using S = std::string;

// A drawing file as the CAD programs begin theirs; the rest is padding.
const S kDwgBytes = S("AC1015") + S(122, '\0');

bool Write(const fs::path& file, const S& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

// The search page's start page: the five ways to search, each with a word that finds something
// in this catalogue.
const char kSearchPage[] =
    "<html><head><meta charset=\"utf-8\"><title>产品搜索</title></head><body>"
    "<h1>产品搜索</h1>"
    "<p>在上面的输入框中输入要查找的内容，按回车键或点击“搜索”。多个词之间用空格分开。</p>"
    "<p>按产品名称：例如 断路器、QVC1</p>"
    "<p>按目录名称：例如 外形总图、选型手册</p>"
    "<p>按特性名称：例如 额定电流、线圈电压</p>"
    "<p>按特性值：例如 63A、AC 220V</p>"
    "<p>按数值比较：=63 找额定电流为 63A 的产品，&gt;100 找大于 100 的，&lt;10 找小于 10 的。</p>"
    "<p>同时会在图纸目录中查找文件名包含搜索词的 DWG 图纸，找到后显示在结果后面，点击即可打开。</p>"
    "</body></html>\n";

}  // namespace

bool WriteContentPagesDemo(CatalogDb& db, const fs::path& programDir, std::string& error) {
    // The document page's button that goes back in its browser.
    if (!WritePicture(programDir / "GoBack.bmp", {Drawing::Icon, 20, 20, 1, "←"})) {
        error = "cannot write GoBack.bmp";
        return false;
    }

    // A search node among the tools, with its own start page.
    if (!WritePicture(programDir / "Image" / "Folder" / "产品搜索.jpg", {Drawing::Banner, 128, 96, 408, "产品搜索"})) {
        error = "cannot write the search node's picture";
        return false;
    }
    if (!WritePicture(programDir / "Image" / "Icon" / "产品搜索.bmp", {Drawing::Icon, 16, 16, 408, "产品"})) {
        error = "cannot write the search node's icon";
        return false;
    }
    db.Insert("Folder", {408LL, 40LL, static_cast<long long>(NodeType::DrawingSearch), S("<%InstallPath%>Image\\Folder\\产品搜索.jpg"), S("<%InstallPath%>Image\\Icon\\产品搜索.bmp"),
                         S(""), S("<%InstallPath%>Html\\产品搜索.html"), S("产品搜索"), 8LL, 1LL});
    if (!Write(programDir / "Html" / "产品搜索.html", kSearchPage, error)) return false;

    // A catalogue of several pages among the documents, read page by page on the document page.
    std::vector<S> chapters;
    const char* kChapters[] = {"小型断路器", "剩余电流断路器", "浪涌保护器", "塑壳断路器", "交流接触器", "双电源与隔离开关", "可编程控制器"};
    for (const char* chapter : kChapters) {
        chapters.push_back(S("【") + chapter + "】");
        for (int i = 0; i < 5; ++i)
            chapters.push_back(S(chapter) + "：额定工作电压 AC 230/400V，额定频率 50Hz，符合 GB/T 14048 系列标准。选型时先确定额定电流，"
                                             "再按负载特性与安装方式选择规格；安装、接线与维护须由专业电工在断电后进行，"
                                             "接线端子按规定力矩紧固，投入运行前检查绝缘与接线是否正确。");
    }
    if (!WritePdf(programDir / "Doc" / "综合样本.pdf", "夸维林低压电器综合样本", chapters)) {
        error = "cannot write the catalogue document";
        return false;
    }
    if (!WritePicture(programDir / "Image" / "Folder" / "综合样本.jpg", {Drawing::Banner, 128, 96, 211, "综合样本"}) ||
        !WritePicture(programDir / "Image" / "Icon" / "综合样本.bmp", {Drawing::Icon, 16, 16, 211, "综合"})) {
        error = "cannot write the catalogue document's pictures";
        return false;
    }
    // Below the node that shows it, as the other document rows.
    db.Insert("Folder", {905LL, 211LL, static_cast<long long>(NodeType::Document), S("<%InstallPath%>Doc\\综合样本.pdf"), S(""), S("905"), S("详细资料"), S("夸维林低压电器综合样本"), 1LL, 0LL});
    db.Insert("Folder", {211LL, 20LL, static_cast<long long>(NodeType::Document), S("<%InstallPath%>Image\\Folder\\综合样本.jpg"), S("<%InstallPath%>Image\\Icon\\综合样本.bmp"), S("905"), S(""), S("综合样本"), 11LL, 1LL});

    // Drawings below the drawing folders' sub-folders, one with an upper-case extension: the
    // worker walks them level by level.
    for (const char* dwg : {"Dwg/小型断路器/接线图/QVB1-63 接线图.DWG", "Dwg/小型断路器/接线图/QVL1 接线图.dwg",
                            "Dwg/接触器/QVC1-32/QVC1-32 安装图.dwg", "Dwg/接触器/QVC1-32/旧版/QVC1-32 安装图 2019.dwg"})
        if (!Write(programDir / dwg, kDwgBytes, error)) return false;

    // The user's own drawing library: sub-folders with drawings.
    for (const char* dwg : {"用户图库/断路器/QVB1-63 1P.dwg", "用户图库/断路器/QVB1-63 3P.dwg", "用户图库/接触器/QVC1-09.dwg",
                            "用户图库/接触器/辅助触头/F4-22.dwg", "用户图库/配电箱/PZ30-12 箱体.dwg", "用户图库/总装图.dwg"})
        if (!Write(programDir / dwg, kDwgBytes, error)) return false;
    return db.ok();
}

}  // namespace demogen
