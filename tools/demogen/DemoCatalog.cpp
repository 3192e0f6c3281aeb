/*
 * Generates a demo catalogue: folder rows, products with characteristics, values, rules and
 * attachments, plus the picture, PDF, workbook and plain files that those rows point to. Demo
 * wraps a CatalogDb and the program directory, hands out sequential ids for conditions, rules and
 * resources, and turns "<%InstallPath%>"-relative paths with backslashes into files on disk.
 * WriteFolders and WriteProducts run first, then other writers that receive the database directly,
 * and then the fixed pictures. WriteDemoCatalog commits only if none of these helpers returns
 * false. A failure in any file write or insert is remembered and reported once, after the commit.
 */
#include "DemoCatalog.h"
#include "DemoEtim.h"
#include "DemoRack.h"

#include "CatalogDb.h"
#include "DemoContentPages.h"
#include "DemoRowDriven.h"
#include "Pictures.h"
#include "Workbook.h"
#include "DemoOffice.h"
#include "common/Base64.h"
#include "data/NodeTypes.h"
#include "data/ProductSchema.h"

#include <fstream>
#include <map>
#include <vector>

namespace demogen {

namespace fs = std::filesystem;

namespace {

using S = std::string;

// Characteristic names are stored as the Base64 form of their GBK text.
S Name64(const S& utf8) { return Base64Encode(CString::FromUtf8(utf8)).ToUtf8(); }

// One characteristic value. find is written to its own column; Currents fills it with the ampere
// number, Values leaves it 0. An empty rule or attachWidth is stored as NULL.
struct ValueSpec {
    S name;
    S code;
    S rule;        // DimensionRule of the value
    S attachWidth;  // "B=9"
    double find = 0;
};

// The three flags are stored as 0 or 1 in the Characteristic row.
struct CsticSpec {
    S name;
    std::vector<ValueSpec> values;
    bool multi = false;
    bool readOnly = false;
    bool visible = true;
};

// flags must hold at least four characters: Product stores each of the first four as a
// one-character column. In the tabbed product, each sub-product's groupCode equals the name of one
// of the parent product's characteristics.
struct ProductSpec {
    long long id;
    S name;
    S description;
    S templet;
    S flags = "1111";  // ShowDimSetting, ShowDim, ShowPutCAD, ShowDimDesc
    S rule;
    S groupCode;
    S matchImg;
    std::vector<CsticSpec> cstics;
};

// Ids of a written product: characteristic ids by name, value ids by (characteristic, value name).
struct ProductIds {
    // V and C use map::at, so a misspelt characteristic or value name throws std::out_of_range
    // instead of writing a wrong id.
    long long offerItemId = 0;
    std::map<S, long long> cstic;
    std::map<S, long long> value;  // "characteristic/value"
    long long V(const S& c, const S& v) const { return value.at(c + "/" + v); }
    long long C(const S& c) const { return cstic.at(c); }
};

// Holds the database by reference, so the CatalogDb must outlive it. The counters start at 0 and
// are pre-incremented, so the first condition, rule and resource each get id 1.
class Demo {
public:
    Demo(CatalogDb& db, fs::path dir) : m_db(db), m_dir(std::move(dir)) {}

    void Folder(long long id, long long parent, long long type, const S& image, const S& small, const S& link, const S& url,
                const S& name, long long order, long long isNew = 0) {
        m_db.Insert("Folder", {id, parent, type, image, small, link, url, name, order, isNew});
    }

    // Ids are derived rather than counted: a characteristic id is product id × 100 + its 1-based
    // position, and a value id is characteristic id × 100 + its position. They stay unique only
    // while a product has fewer than 100 characteristics and a characteristic has fewer than 100
    // values.
    ProductIds Product(const ProductSpec& p) {
        ProductIds ids;
        ids.offerItemId = p.id;
        m_db.Insert("offerItem", {p.id, p.name, p.description, p.templet, S(1, p.flags[0]), S(1, p.flags[1]), S(1, p.flags[2]),
                                  S(1, p.flags[3]), p.matchImg, p.rule, p.groupCode});
        long long order = 1;
        for (const CsticSpec& c : p.cstics) {
            // E.g. the third characteristic of product 1001 gets 100103.
            const long long cid = p.id * 100 + order;
            ids.cstic[c.name] = cid;
            // The sort column is position × 10, so the three characteristics get 10, 20 and 30.
            m_db.Insert("Characteristic", {cid, p.id, Name64(c.name), order * 10, c.multi ? 1LL : 0LL, c.readOnly ? 1LL : 0LL,
                                           c.visible ? 1LL : 0LL});
            long long vorder = 1;
            for (const ValueSpec& v : c.values) {
                // E.g. the second value of characteristic 100103 gets 10010302.
                const long long vid = cid * 100 + vorder;
                ids.value[c.name + "/" + v.name] = vid;
                m_db.Insert("CharacteristicValue", {vid, cid, v.name, v.code, v.find, v.rule.empty() ? Value(nullptr) : Value(v.rule),
                                                    v.attachWidth.empty() ? Value(nullptr) : Value(v.attachWidth)});
                // Links the product to each of its values, in the same ×10 order.
                m_db.Insert("ItemCsticValue", {p.id, vid, vorder * 10});
                ++vorder;
            }
            ++order;
        }
        return ids;
    }

    // A condition "characteristic c holds value v" with the values of other characteristics it allows.
    long long Condition(const ProductIds& p, long long parent, const S& c, const S& v,
                        const std::vector<std::pair<S, std::vector<S>>>& allows) {
        // A parent of 0 makes a top-level condition; a parent set to an earlier returned id nests
        // this one below it. Each allowed value of another characteristic gives one
        // CompositeCharacteristicValue row keyed by this condition.
        const long long id = ++m_condition;
        m_db.Insert("CompositeCharacteristicConstituent", {id, parent, p.offerItemId, p.C(c), p.V(c, v), p.C(c)});
        for (const auto& [other, values] : allows)
            for (const S& w : values) m_db.Insert("CompositeCharacteristicValue", {id, p.V(c, v), p.V(other, w)});
        return id;
    }

    // A combination rule: every (characteristic, alternatives) must hold; then composite = value.
    void Combination(const ProductIds& p, const std::vector<std::pair<S, std::vector<S>>>& when, const S& composite,
                     const S& value) {
        // All rows of one rule share this id. One row is written per alternative, and each row
        // repeats the target characteristic and value. E.g. two pole values plus six currents give
        // 8 rows.
        const long long id = ++m_rule;
        for (const auto& [c, values] : when)
            for (const S& v : values)
                m_db.Insert("CompositeCharacteristic", {id, p.offerItemId, p.C(c), p.V(c, v), p.C(composite), p.V(composite, value)});
    }

    void Insert(const std::string& table, const std::vector<Value>& values) { m_db.Insert(table, values); }

    long long Resource(const S& type, const S& code, const S& remote) {
        const long long id = ++m_resource;
        m_db.Insert("Resource", {id, type, code, remote});
        return id;
    }

    void ItemAttachment(long long offer, long long res, const S& position, const S& descrip) {
        m_db.Insert("ItemAttachment", {offer, res, position, descrip});
    }

    void ValueAttachment(long long offer, long long value, long long res, const S& position, const S& descrip) {
        m_db.Insert("CharacteristicValueAttachment", {offer, value, res, position, descrip});
    }

    // Draws a picture below the program directory; relative is the path with backslashes.
    S Picture(const S& relative, const demogen::Picture& pic) {
        Write(relative, [&](const fs::path& f) { return WritePicture(f, pic); });
        return "<%InstallPath%>" + relative;
    }

    S Pdf(const S& relative, const S& title, const std::vector<S>& paragraphs) {
        Write(relative, [&](const fs::path& f) { return WritePdf(f, title, paragraphs); });
        return "<%InstallPath%>" + relative;
    }

    S Workbook(const S& relative, const S& sheet, const std::vector<std::vector<S>>& rows) {
        Write(relative, [&](const fs::path& f) { return WriteSelectionTable(f, sheet, rows); });
        return "<%InstallPath%>" + relative;
    }

    // Returns the stream state, so a failed open or write is reported through Write.
    void File(const S& relative, const S& bytes) {
        Write(relative, [&](const fs::path& f) {
            std::ofstream out(f, std::ios::binary | std::ios::trunc);
            out << bytes;
            return static_cast<bool>(out);
        });
    }

    // True only if no file write failed and the database has no error. error() reports the file
    // error first.
    bool ok() const { return m_ok && m_db.ok(); }
    S error() const { return m_error.empty() ? m_db.error() : m_error; }

private:
    // Backslashes become slashes so that the stored Windows-style path maps to a real file. A
    // directory-creation error is ignored and shows up only if write fails. Each failure
    // overwrites m_error, so the last failed path is reported, and later writes still run.
    template <class F>
    void Write(const S& relative, F write) {
        S native = relative;
        for (char& c : native)
            if (c == '\\') c = '/';
        const fs::path file = m_dir / native;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!write(file)) {
            m_ok = false;
            m_error = "cannot write " + file.string();
        }
    }

    CatalogDb& m_db;
    fs::path m_dir;
    long long m_condition = 0;
    long long m_rule = 0;
    long long m_resource = 0;
    bool m_ok = true;
    S m_error;
};

// Pairs are (name, code); rule and attachment width stay empty and find stays 0.
std::vector<ValueSpec> Values(std::initializer_list<std::pair<S, S>> list) {
    std::vector<ValueSpec> out;
    for (const auto& [n, c] : list) out.push_back({n, c, "", "", 0});
    return out;
}

// Rated currents with their numbers for the search by value code.
std::vector<ValueSpec> Currents(std::initializer_list<int> amps) {
    std::vector<ValueSpec> out;
    // E.g. 16 gives the name "16A", the code "16" and find 16.0.
    for (int a : amps) out.push_back({std::to_string(a) + "A", std::to_string(a), "", "", static_cast<double>(a)});
    return out;
}

// Six filler paragraphs that Paragraphs cycles through to fill generated PDFs.
const S kPdfText[] = {
    "本手册介绍夸维林电气低压配电与控制产品的主要技术参数、选型方法和安装要求，适用于工业与民用建筑的配电系统。",
    "产品符合 GB/T 14048 系列标准。额定工作电压 AC 230/400V，额定频率 50Hz，污染等级 2，安装类别 III。",
    "选型时请先确定额定电流与分断能力，再根据负载特性选择脱扣曲线：B 型适用于照明与电阻性负载，C 型适用于一般配电，D 型适用于电动机等冲击电流较大的负载。",
    "安装：产品采用 35mm 标准导轨安装，接线端子紧固力矩 2.0N·m。安装前请切断电源，并由专业电工操作。",
    "附件：辅助触头 OF、报警触头 SD、分励脱扣器 MX 及欠压脱扣器 MN 可在产品左侧拼装，拼装后总宽度增加 9mm。",
    "本资料内容如有变更，恕不另行通知。以上数据仅供选型参考，最终以产品铭牌为准。",
};

// Returns the lead followed by count paragraphs, taken as index modulo 6. E.g. count 12 gives 13
// entries, with each filler paragraph used twice.
std::vector<S> Paragraphs(const S& lead, int count) {
    std::vector<S> out{lead};
    for (int i = 0; i < count; ++i) out.push_back(kPdfText[i % 6]);
    return out;
}

// Each Product call must come before the rules and attachments that look up its ids. ctPic must
// exist before the Control rows reference it.
void WriteProducts(Demo& d) {
    // Used as the attachment position for size resources.
    const S dim = "尺寸";  // size names of the size attachments: 宽×高×深
    // ---- QVB1-63 miniature circuit breaker: the list configurator with every kind of rule ----
    ProductSpec mcb{1001, "QVB1-63 小型断路器", "QVB1-63 系列小型断路器，额定电流 6A~63A，分断能力最高 10kA，用于线路的过载和短路保护。",
                    "Templet\\QVB1-63订货单.xlt", "1111", "QVB1-63 <%极数%> <%脱扣曲线%><%额定电流%>×<%附件%>", "", "", {}};
    // The accessory characteristic is multi-select, and the last one is hidden. Only the
    // shunt-trip value carries its own rule and an attachment width of B=18.
    mcb.cstics = {
        {"极数", Values({{"1P", "1P"}, {"2P", "2P"}, {"3P", "3P"}, {"4P", "4P"}})},
        {"脱扣曲线", Values({{"B 型", "B"}, {"C 型", "C"}, {"D 型", "D"}})},
        {"额定电流", Currents({6, 10, 16, 20, 25, 32, 40, 50, 63})},
        {"分断能力", Values({{"4.5kA", "4.5"}, {"6kA", "6"}, {"10kA", "10"}})},
        {"附件", {{"辅助触头 OF", "OF", "", "B=9", 0}, {"报警触头 SD", "SD", "", "B=9", 0}, {"分励脱扣器 MX", "MX", "QVB1-63 <%极数%> <%脱扣曲线%><%额定电流%>+MX 分励", "B=18", 0}}, true},
        {"产品系列", Values({{"家用型", "H"}, {"工业型", "G"}}), false, false, false},
    };
    const ProductIds m = d.Product(mcb);
    // A 50 A or 63 A breaker breaks at least 6 kA and trips on C or D.
    d.Condition(m, 0, "额定电流", "50A", {{"分断能力", {"6kA", "10kA"}}, {"脱扣曲线", {"C 型", "D 型"}}});
    // Kept so that the next condition can nest under it.
    const long long c63 = d.Condition(m, 0, "额定电流", "63A", {{"分断能力", {"10kA"}}, {"脱扣曲线", {"C 型", "D 型"}}});
    // Beneath 63 A: a four-pole breaker takes only the auxiliary contact.
    d.Condition(m, c63, "极数", "4P", {{"附件", {"辅助触头 OF"}}});
    d.Condition(m, 0, "极数", "1P", {{"附件", {"辅助触头 OF", "报警触头 SD"}}});
    d.Condition(m, 0, "产品系列", "家用型", {{"分断能力", {"4.5kA", "6kA"}}});
    d.Condition(m, 0, "产品系列", "工业型", {{"分断能力", {"6kA", "10kA"}}});
    // Two pole values and six currents give 8 rows of one rule, all setting the series
    // characteristic.
    d.Combination(m, {{"极数", {"1P", "2P"}}, {"额定电流", {"6A", "10A", "16A", "20A", "25A", "32A"}}}, "产品系列", "家用型");
    d.Combination(m, {{"极数", {"3P", "4P"}}}, "产品系列", "工业型");

    const S pic = d.Picture("Image\\Product\\QVB1-63.png", {Drawing::Device, 240, 240, 11, "QVB1-63", 2});
    d.ItemAttachment(1001, d.Resource("png", pic, "http://www.quarvelin.example/img/QVB1-63.png"), "产品图片", "QVB1-63 小型断路器");
    d.ItemAttachment(1001, d.Resource("pdf", d.Pdf("Doc\\QVB1-63 样本.pdf", "QVB1-63 小型断路器 产品样本", Paragraphs("QVB1-63 系列产品样本。", 6)),
                                       "http://www.quarvelin.example/doc/QVB1-63.pdf"),
                     "PDF", "产品样本");
    d.ItemAttachment(1001, d.Resource("jpg", d.Picture("Image\\Curve\\QVB1-63 C.jpg", {Drawing::Curve, 320, 240, 1, "C 型脱扣曲线"}), ""),
                     "脱扣曲线", "脱扣曲线");
    d.ItemAttachment(1001, d.Resource("html", "<%InstallPath%>Html\\QVB1-63.html", "http://www.quarvelin.example/QVB1-63.html"), "备用1",
                     "在线资料");
    d.ItemAttachment(1001, d.Resource("dwg", "<%InstallPath%>Dwg\\小型断路器\\QVB1-63 外形图.dwg", ""), "备用2", "外形图");
    // For size resources the type is the dimension label and the code carries the dimensions
    // themselves.
    d.ItemAttachment(1001, d.Resource("宽×高×深", "18×81×73", ""), dim, "");
    d.ItemAttachment(1001, d.Resource("txt", "", ""), "描述", "");
    d.ItemAttachment(1001, d.Resource("jpg", d.Picture("Image\\Size\\QVB1-63.jpg", {Drawing::Dimensions, 320, 240, 2, "QVB1-63 外形尺寸", 1}), ""),
                     "尺寸按钮", "外形尺寸");
    // Seeds 0, 1 and 2 vary the curves. E.g. i = 2 gives the value "D 型", a .gif file and the
    // resource type "gif"; the others use .png.
    const char* letters[] = {"B", "C", "D"};
    for (int i = 0; i < 3; ++i) {
        const S name = S(letters[i]) + " 型";
        const S file = "Image\\Curve\\QVB1-63 " + S(letters[i]) + (i == 2 ? ".gif" : ".png");
        d.ValueAttachment(1001, m.V("脱扣曲线", name),
                          d.Resource(i == 2 ? "gif" : "png", d.Picture(file, {Drawing::Curve, 320, 240, static_cast<std::uint32_t>(i), name + "脱扣曲线"}), ""),
                          "Curve", name + "曲线");
    }
    // The width grows by 18 per pole, e.g. 4P gives "72×81×73". The pole count is also passed to
    // the drawing.
    for (int poles = 1; poles <= 4; ++poles) {
        const S p = std::to_string(poles) + "P";
        d.ValueAttachment(1001, m.V("极数", p), d.Resource("宽×高×深", std::to_string(18 * poles) + "×81×73", ""), "Size", "");
        d.ValueAttachment(1001, m.V("极数", p),
                          d.Resource("bmp", d.Picture("Image\\Product\\QVB1-63 " + p + ".bmp", {Drawing::Device, 200, 200, 11, "QVB1-63 " + p, poles}), ""),
                          "ProductPic", "QVB1-63 " + p);
    }
    // The code "1012" is the id of a folder written in WriteFolders.
    d.ValueAttachment(1001, m.V("附件", "分励脱扣器 MX"), d.Resource("link", "1012", ""), "Standard1", "QVB1-125 选型");
    // This PDF and the one at the next Pdf-free resource below are written by the two Pdf calls
    // that follow, whose return values are not needed.
    d.ValueAttachment(1001, m.V("附件", "辅助触头 OF"), d.Resource("pdf", "<%InstallPath%>Doc\\附件说明.pdf", "http://www.quarvelin.example/doc/acc.pdf"),
                      "pdf", "附件说明");
    d.ValueAttachment(1001, m.V("产品系列", "家用型"), d.Resource("txt", "家用型：适用于住宅配电箱，分断能力 4.5kA/6kA。", ""), "Desc",
                      "家用型：适用于住宅配电箱，分断能力 4.5kA/6kA。");
    d.ValueAttachment(1001, m.V("额定电流", "63A"), d.Resource("pdf", "<%InstallPath%>Doc\\控制原理图.pdf", ""), "备用2", "控制原理图");
    d.Pdf("Doc\\附件说明.pdf", "QVB1 系列附件说明", Paragraphs("辅助触头、报警触头与分励脱扣器的选用。", 3));
    d.Pdf("Doc\\控制原理图.pdf", "控制原理图", Paragraphs("63A 产品的控制原理图。", 2));
    // Backs the html resource of product 1001; the dwg file it names is written in WriteFolders.
    d.File("Html\\QVB1-63.html", "<html><head><meta charset=\"utf-8\"><title>QVB1-63</title></head><body><h1>QVB1-63 小型断路器</h1>"
                                 "<p>额定电流 6A~63A，分断能力最高 10kA。</p></body></html>\n");

    // ---- two more list products: fewer rules, plain attachments ----
    ProductSpec mcb125{1006, "QVB1-125 小型断路器", "QVB1-125 系列大电流小型断路器，额定电流 63A~125A。", "Templet\\QVB1-125订货单.dot", "1101",
                       "QVB1-125 <%极数%> <%额定电流%>", "", "", {}};
    // Flags "1101" clear the third flag. The internal-number characteristic is read-only but
    // visible; the discontinued one is hidden.
    mcb125.cstics = {{"极数", Values({{"1P", "1P"}, {"2P", "2P"}, {"3P", "3P"}, {"4P", "4P"}})},
                     {"额定电流", Currents({63, 80, 100, 125})},
                     {"脱扣曲线", Values({{"C 型", "C"}, {"D 型", "D"}})},
                     {"内部编号", Values({{"Q125", "Q125"}}), false, true, true},
                     {"停产型号", Values({{"旧型", "OLD"}}), false, false, false}};
    const ProductIds m125 = d.Product(mcb125);
    d.Condition(m125, 0, "额定电流", "125A", {{"脱扣曲线", {"C 型"}}});
    d.ItemAttachment(1006, d.Resource("jpg", d.Picture("Image\\Product\\QVB1-125.jpg", {Drawing::Device, 240, 240, 12, "QVB1-125", 3}), ""), "ProductPic",
                     "QVB1-125");
    d.ItemAttachment(1006, d.Resource("pdf", d.Pdf("Doc\\QVB1-125 样本.pdf", "QVB1-125 小型断路器", Paragraphs("QVB1-125 产品说明。", 4)), ""), "pdf",
                     "产品样本");
    d.ItemAttachment(1006, d.Resource("pdf", "<%InstallPath%>Doc\\接点图.pdf", ""), "Standard1", "接点图");
    d.ItemAttachment(1006, d.Resource("htm", "<%InstallPath%>Html\\QVB1-125.htm", "http://www.quarvelin.example/QVB1-125.htm"), "Standard2", "在线资料");
    d.File("Html\\QVB1-125.htm", "<html><head><meta charset=\"utf-8\"><title>QVB1-125</title></head><body><h1>QVB1-125 小型断路器</h1>"
                                 "<p>额定电流 63A~125A。</p></body></html>\n");

    // No template, and flags "0110".
    ProductSpec rcbo{1007, "QVL1 剩余电流断路器", "QVL1 系列剩余电流动作断路器，提供漏电、过载和短路保护。", "", "0110", "QVL1 <%极数%> <%额定电流%> <%剩余动作电流%>", "", "", {}};
    rcbo.cstics = {{"极数", Values({{"1P+N", "1PN"}, {"2P", "2P"}, {"3P+N", "3PN"}, {"4P", "4P"}})},
                   {"额定电流", Currents({10, 16, 20, 25, 32, 40})},
                   {"剩余动作电流", Values({{"30mA", "30"}, {"100mA", "100"}, {"300mA", "300"}})},
                   {"类型", Values({{"AC 型", "AC"}, {"A 型", "A"}})}};
    const ProductIds r = d.Product(rcbo);
    d.Condition(r, 0, "极数", "1P+N", {{"剩余动作电流", {"30mA"}}});
    d.ItemAttachment(1007, d.Resource("png", d.Picture("Image\\Product\\QVL1.png", {Drawing::Device, 240, 240, 13, "QVL1", 2}), ""), "产品图片", "QVL1");
    // This file is drawn later with the contactor's PDFs, as are the contact PDF of product 1006
    // and the schematic.
    d.ItemAttachment(1007, d.Resource("pdf", "<%InstallPath%>Doc\\TerminalPad.pdf", ""), "Standard2", "端子图");

    ProductSpec spd{1008, "QVS 浪涌保护器", "QVS 系列电涌保护器，用于低压配电系统的雷击与操作过电压保护。", "", "1111", "QVS-<%最大放电电流%>/<%极数%>", "", "", {}};
    spd.cstics = {{"极数", Values({{"1P", "1P"}, {"2P", "2P"}, {"3P", "3P"}, {"4P", "4P"}, {"3P+N", "3PN"}})},
                  {"最大放电电流", Values({{"20kA", "20"}, {"40kA", "40"}, {"60kA", "60"}})},
                  {"电压保护水平", Values({{"1.5kV", "1.5"}, {"2.0kV", "2.0"}}), false, true}};
    d.Product(spd);
    d.ItemAttachment(1008, d.Resource("gif", d.Picture("Image\\Product\\QVS.gif", {Drawing::Device, 160, 160, 14, "QVS", 4}), ""), "产品图片", "QVS");

    // ---- QVM3 moulded-case breaker: the tabbed configurator, one sub-product per tab ----
    ProductSpec mccb{1002, "QVM3 塑壳断路器", "QVM3 系列塑壳断路器，壳架电流 125A~630A，由本体、脱扣单元和附件组成。", "Templet\\QVM3订货单.xlt", "1111",
                     "QVM3-<%壳架电流%>/<%极数%><%脱扣器型式%> <%额定电流%>", "", "", {}};
    // The parent has one single-value characteristic per tab; the sub-products below carry the
    // real choices.
    mccb.cstics = {{"本体", Values({{"本体", "BODY"}})}, {"脱扣单元", Values({{"脱扣单元", "TRIP"}})}, {"附件", Values({{"附件", "ACC"}})}};
    d.Product(mccb);
    ProductSpec body{1021, "QVM3 本体", "断路器本体：壳架电流与极数。", "", "1111", "", "本体", "", {}};
    body.cstics = {{"壳架电流", Values({{"125A", "125"}, {"250A", "250"}, {"400A", "400"}, {"630A", "630"}})},
                   {"极数", Values({{"3P", "3"}, {"4P", "4"}})},
                   {"分断能力", Values({{"M 型 35kA", "M"}, {"H 型 50kA", "H"}})}};
    const ProductIds b = d.Product(body);
    d.Condition(b, 0, "壳架电流", "125A", {{"分断能力", {"M 型 35kA"}}});
    d.ItemAttachment(1021, d.Resource("png", d.Picture("Image\\Product\\QVM3.png", {Drawing::Device, 240, 240, 15, "QVM3", 3}), ""), "产品图片", "QVM3 本体");
    // A size resource attached to one value rather than to the product.
    d.ValueAttachment(1021, b.V("壳架电流", "630A"), d.Resource("宽×高×深", "140×257×103", ""), "尺寸", "");
    ProductSpec trip{1022, "QVM3 脱扣单元", "热磁式或电子式脱扣单元。", "", "1111", "", "脱扣单元", "", {}};
    trip.cstics = {{"脱扣器型式", Values({{"热磁式", "TM"}, {"电子式", "E"}})}, {"额定电流", Currents({100, 125, 160, 200, 250, 315, 400, 630})}};
    const ProductIds t = d.Product(trip);
    d.Condition(t, 0, "脱扣器型式", "热磁式", {{"额定电流", {"100A", "125A", "160A", "200A", "250A"}}});
    ProductSpec acc{1023, "QVM3 附件", "内部附件与外部附件。", "", "1111", "", "附件", "", {}};
    acc.cstics = {{"内部附件", Values({{"辅助触头", "AX"}, {"报警触头", "AL"}, {"分励脱扣器", "SHT"}, {"欠压脱扣器", "UVT"}}), true},
                  {"操作机构", Values({{"手动", "H"}, {"电动操作机构", "MOD"}, {"转动手柄", "ROT"}})}};
    d.Product(acc);

    // ---- QVC1 contactor: the dynamic configurator, laid out by table Control ----
    ProductSpec ct{1004, "QVC1 交流接触器", "QVC1 系列交流接触器，AC-3 额定工作电流 9A~95A，线圈电压多种可选。", "Templet\\QVC1订货单.xlt", "1011",
                   "QVC1-<%额定电流%><%辅助触头%> <%线圈电压%>", "", "", {}};
    ct.cstics = {{"额定电流", Currents({9, 12, 18, 25, 32, 40, 50, 65, 80, 95})},
                 {"线圈电压", Values({{"AC 24V", "B7"}, {"AC 110V", "F7"}, {"AC 220V", "M7"}, {"AC 380V", "Q7"}})},
                 {"辅助触头", Values({{"1 常开", "10"}, {"1 常闭", "01"}})},
                 {"附件", Values({{"辅助触头组", "AUX"}, {"机械联锁", "MI"}, {"浪涌抑制器", "RC"}}), true},
                 {"安装方式", Values({{"导轨安装", "DIN"}, {"螺钉安装", "SCR"}})},
                 {"线圈类型", Values({{"交流线圈", "AC"}, {"直流线圈", "DC"}})},
                 {"订货数量", Values({{"1 台", "1"}})},
                 {"型号说明", Values({{"查看型号说明", "DOC"}})}};
    const ProductIds c = d.Product(ct);
    d.Condition(c, 0, "额定电流", "95A", {{"线圈电压", {"AC 220V", "AC 380V"}}});
    d.Condition(c, 0, "线圈类型", "直流线圈", {{"线圈电压", {"AC 24V", "AC 110V"}}});
    const long long ctPic = d.Resource("jpg", d.Picture("Image\\Product\\QVC1.jpg", {Drawing::Device, 240, 200, 16, "QVC1", 3}), "");
    d.ItemAttachment(1004, ctPic, "ProductPic", "QVC1");
    d.ItemAttachment(1004, d.Resource("pdf", d.Pdf("Doc\\QVC1 样本.pdf", "QVC1 交流接触器", Paragraphs("QVC1 系列交流接触器选型。", 5)), ""), "PDF", "产品样本");
    d.ItemAttachment(1004, d.Resource("png", d.Picture("Image\\Curve\\QVC1 寿命.png", {Drawing::Curve, 320, 240, 2, "电寿命曲线"}), ""), "Curve", "电寿命曲线");
    d.ItemAttachment(1004, d.Resource("pdf", "<%InstallPath%>Doc\\Schematic.pdf", ""), "Standard2", "接线图");
    d.Pdf("Doc\\Schematic.pdf", "QVC1 接线图", Paragraphs("线圈 A1/A2，主触头 1/L1-2/T1，3/L2-4/T2，5/L3-6/T3。", 2));
    d.Pdf("Doc\\接点图.pdf", "接点图", Paragraphs("辅助触头的接点排列。", 1));
    d.Pdf("Doc\\TerminalPad.pdf", "TerminalPad", Paragraphs("端子排布置。", 1));
    // One row of table Control. All fields are written as they are; cstic and value are names that
    // are resolved to ids.
    struct Ctl {
        const char* cls;
        int x, y, cx, cy, mx, my, sx, sy;
        const char* cstic;
        int multi, ro;
        const char* value;
        const char* style;
        const char* caption;
        long long res;
    };
    // A null cstic or value is written as NULL. The last row has an unrecognised class and no
    // characteristic.
    const Ctl controls[] = {
        {"GroupBox", 8, 130, 300, 260, 0, 0, 50, 100, nullptr, 0, 0, nullptr, "", "基本参数", 0},
        {"StaticText", 16, 150, 90, 18, 0, 0, 0, 0, nullptr, 0, 0, nullptr, "", "额定电流", 0},
        {"CListCtrl", 16, 170, 130, 200, 0, 0, 25, 100, "额定电流", 0, 0, "9A", "", "", 0},
        {"StaticText", 160, 150, 90, 18, 25, 0, 0, 0, nullptr, 0, 0, nullptr, "", "线圈电压", 0},
        {"ComboBox", 160, 170, 130, 160, 25, 0, 25, 0, "线圈电压", 0, 0, "AC 220V", "", "", 0},
        {"RadioButton", 160, 210, 130, 20, 25, 0, 0, 0, "辅助触头", 0, 0, "1 常开", "WS_GROUP", "", 0},
        {"RadioButton", 160, 234, 130, 20, 25, 0, 0, 0, "辅助触头", 0, 0, "1 常闭", "", "", 0},
        {"CheckBox", 160, 266, 130, 20, 25, 0, 0, 0, "线圈类型", 0, 0, "交流线圈", "", "", 0},
        {"EditBox", 160, 296, 130, 22, 25, 0, 0, 0, "订货数量", 0, 1, "1 台", "", "", 0},
        {"Button", 160, 328, 130, 26, 25, 0, 0, 0, "型号说明", 0, 0, "查看型号说明", "", "", 0},
        {"GroupBox", 316, 130, 200, 260, 50, 0, 50, 100, nullptr, 0, 0, nullptr, "", "附件与安装", 0},
        {"CListCtrl", 324, 154, 180, 110, 50, 0, 50, 50, "附件", 1, 0, nullptr, "", "", 0},
        {"CListCtrl", 324, 270, 180, 60, 50, 50, 50, 50, "安装方式", 0, 1, "导轨安装", "", "", 0},
        {"Picture", 324, 336, 80, 50, 50, 100, 0, 0, nullptr, 0, 0, nullptr, "", "", ctPic},
        {"Unknown", 0, 0, 10, 10, 0, 0, 0, 0, nullptr, 0, 0, nullptr, "", "", 0},
    };
    // Order runs 10, 20, 30 and so on. A row that names a value must also name its characteristic,
    // since V is looked up with k.cstic; unknown names throw. res 0 becomes NULL.
    long long order = 1;
    for (const Ctl& k : controls) {
        d.Insert("Control", {1004LL, order++ * 10, S(k.cls), static_cast<long long>(k.x), static_cast<long long>(k.y),
                             static_cast<long long>(k.cx), static_cast<long long>(k.cy), static_cast<long long>(k.mx),
                             static_cast<long long>(k.my), static_cast<long long>(k.sx), static_cast<long long>(k.sy),
                             k.cstic ? Value(c.C(k.cstic)) : Value(nullptr), static_cast<long long>(k.multi), static_cast<long long>(k.ro),
                             k.value ? Value(c.V(k.cstic, k.value)) : Value(nullptr), S(k.style), S(k.caption),
                             k.res ? Value(k.res) : Value(nullptr)});
    }

    // ---- QV200 PLC: rack, power supply 2775 and the module kinds of the rack menu ----
    ProductSpec rack{1005, "QV200 PLC 机架", "QV200 系列可编程控制器机架，可选 4、6、8 槽。", "", "0000", "", "", "", {}};
    // The slot counts 4, 6 and 8 match the rack pictures drawn in WriteFixedPictures.
    rack.cstics = {{"机架槽数量", Values({{"4", "4"}, {"6", "6"}, {"8", "8"}})}, {"安装方式", Values({{"导轨安装", "DIN"}, {"背板安装", "PNL"}})}};
    d.Product(rack);
    d.ItemAttachment(1005, d.Resource("bmp", d.Picture("Image\\Product\\QV200.bmp", {Drawing::Rack, 285, 90, 1, "QV200", 6}), ""), "产品图片", "QV200 机架");
    ProductSpec power{2775, "QVP 电源模块", "QV200 电源模块，输入 AC 220V。", "", "0000", "", "", "", {}};
    power.cstics = {{"输出功率", Values({{"2.5A", "25"}, {"5A", "50"}, {"10A", "100"}})}, {"输入电压", Values({{"AC 220V", "AC"}, {"DC 24V", "DC"}})}};
    d.Product(power);
    d.ItemAttachment(2775, d.Resource("bmp", d.Picture("Image\\Product\\QVP.bmp", {Drawing::Slot, 40, 80, 2, "PS", 1}), ""), "ProductPic", "电源模块");
    // Each module becomes a product with one characteristic built from these pairs.
    const struct {
        long long id;
        const char* kind;
        const char* cstic;
        std::vector<std::pair<S, S>> values;
    } modules[] = {
        {1051, "处理器", "程序存储器", {{"64KB", "64"}, {"128KB", "128"}, {"256KB", "256"}}},
        {1052, "DI/DO模块", "输入输出点数", {{"8 入 8 出", "8I8O"}, {"16 入", "16I"}, {"16 出", "16O"}}},
        {1053, "以太网模块", "端口数", {{"1 口", "1P"}, {"2 口交换", "2P"}}},
        {1054, "AI/AO模块", "通道数", {{"4 路输入", "4AI"}, {"2 路输出", "2AO"}, {"4 入 2 出", "4AI2AO"}}},
        {1055, "温度输入模块", "传感器类型", {{"热电偶", "TC"}, {"热电阻 PT100", "RTD"}}},
    };
    for (const auto& mod : modules) {
        ProductSpec p{mod.id, S("QV200 ") + mod.kind, S(mod.kind) + "，用于 QV200 机架。", "", "0000", "", "", "", {}};
        std::vector<ValueSpec> values;
        for (const auto& [n, code] : mod.values) values.push_back({n, code, "", "", 0});
        p.cstics = {{mod.cstic, values}};
        d.Product(p);
        // The rack menu finds a module by its kind: a hidden characteristic named after it.
        d.Insert("Characteristic", {mod.id * 100 + 99, mod.id, Name64(mod.kind), 99LL, 0LL, 0LL, 0LL});
        // The module id doubles as the drawing seed, so each module picture differs.
        d.ItemAttachment(mod.id, d.Resource("bmp", d.Picture("Image\\Product\\Module" + std::to_string(mod.id) + ".bmp", {Drawing::Slot, 40, 80, static_cast<std::uint32_t>(mod.id), mod.cstic, 0}), ""),
                         "产品图片", mod.kind);
    }

    // ---- QVQ transfer switches and QVG isolators: the match table ----
    const struct {
        long long id;
        const char* name;
        const char* code;
    } matched[] = {{1031, "QVQ1-63 双电源自动转换开关", "QVQ1-63"},
                   {1032, "QVQ1-125 双电源自动转换开关", "QVQ1-125"},
                   {1033, "QVG1-63 隔离开关", "QVG1-63"},
                   {1034, "QVG1-125 隔离开关", "QVG1-125"}};
    // MatchTable rows use group 1, the link of folder 104 in WriteFolders, and order 10, 20, 30
    // and 40.
    long long seq = 1;
    for (const auto& mt : matched) {
        // The same path serves as the product's matchImg and as its picture resource.
        const S img = d.Picture("Image\\Match\\" + S(mt.code) + ".jpg", {Drawing::Device, 120, 150, static_cast<std::uint32_t>(mt.id), mt.code, 3});
        ProductSpec p{mt.id, mt.name, S(mt.name) + "，用于配电系统的电源切换与隔离。", "", "1111", S(mt.code) + "/<%极数%> <%额定电流%>", "", img, {}};
        p.cstics = {{"极数", Values({{"3P", "3P"}, {"4P", "4P"}})}, {"额定电流", Currents({16, 32, 63, 100, 125})}};
        const ProductIds q = d.Product(p);
        // Only the first two, ids 1031 and 1032, get this condition.
        if (mt.id <= 1032) d.Condition(q, 0, "极数", "3P", {{"额定电流", {"16A", "32A", "63A"}}});
        d.ItemAttachment(mt.id, d.Resource("jpg", img, ""), "ProductPic", mt.name);
        d.Insert("MatchTable", {1LL, mt.id, seq++ * 10});
    }
}

// Folder columns are id, parent, type, image, small icon, link, url, name, order and isNew; parent
// 0 marks a root. The link holds a product id, a document id or a match-table group, depending on
// the node type.
void WriteFolders(Demo& d) {
    auto thumb = [&](const S& name, std::uint32_t seed, const char* ext) {
        return d.Picture("Image\\Folder\\" + name + ext, {Drawing::Banner, 128, 96, seed, name});
    };
    auto icon = [&](const S& name, std::uint32_t seed) {
        // substr counts bytes, so the label is the first CJK character of a UTF-8 name, or "ETI"
        // for "ETIM".
        return d.Picture("Image\\Icon\\" + name + ".bmp", {Drawing::Icon, 16, 16, seed, name.substr(0, 3)});
    };
    // Root nodes: one tab each.
    d.Folder(10, 0, NodeType::Thumbnails, thumb("产品选型", 1, ".jpg"), icon("产品选型", 1), "", "", "产品选型", 1);
    d.Folder(20, 0, NodeType::Thumbnails, thumb("技术资料", 2, ".jpg"), icon("技术资料", 2), "", "", "技术资料", 2);
    d.Folder(30, 0, NodeType::EtimThumbnails, thumb("ETIM分类", 3, ".jpg"), icon("ETIM分类", 3), "", "", "ETIM分类", 3);
    d.Folder(40, 0, NodeType::Thumbnails, thumb("工具与服务", 4, ".jpg"), icon("工具与服务", 4), "", "", "工具与服务", 4);

    // Product selection: families, and the products of every configurator.
    d.Folder(101, 10, NodeType::Thumbnails, thumb("小型断路器", 11, ".jpg"), icon("小型断路器", 11), "", "", "小型断路器", 1);
    // Links to product 1001 and is flagged new.
    d.Folder(1011, 101, NodeType::ListConfigurator, d.Picture("Image\\Folder\\QVB1-63.jpg", {Drawing::Device, 128, 96, 11, "QVB1-63", 2}), "", "1001", "", "QVB1-63 小型断路器", 1, 1);
    d.Folder(1012, 101, NodeType::ListConfigurator, d.Picture("Image\\Folder\\QVB1-125.bmp", {Drawing::Device, 128, 96, 12, "QVB1-125", 3}), "", "1006", "", "QVB1-125 小型断路器", 2);
    // No Picture call in this file writes this path.
    d.Folder(1013, 101, NodeType::ListConfigurator, "<%InstallPath%>Image\\Folder\\缺少的图片.jpg", "", "1007", "", "QVL1 剩余电流断路器", 3);
    d.Folder(1014, 101, NodeType::ListConfigurator, thumb("QVS", 14, ".bmp"), "", "1008", "", "QVS 浪涌保护器", 4, 1);
    d.Folder(102, 10, NodeType::TabbedConfigurator, thumb("塑壳断路器", 21, ".jpg"), icon("塑壳断路器", 21), "1002", "", "QVM3 塑壳断路器", 2, 1);
    d.Folder(103, 10, NodeType::DynamicConfigurator, thumb("交流接触器", 31, ".jpg"), icon("交流接触器", 31), "1004", "", "QVC1 交流接触器", 3);
    // Link "1" is the group used by the MatchTable rows.
    d.Folder(104, 10, NodeType::MatchTableConfigurator, thumb("双电源与隔离开关", 41, ".bmp"), icon("双电源与隔离开关", 41), "1", "", "双电源与隔离开关", 4);
    d.Folder(105, 10, NodeType::PlcConfigurator, thumb("可编程控制器", 51, ".jpg"), icon("可编程控制器", 51), "1005", "", "QV200 可编程控制器", 5);
    // The url carries a placeholder; the second QR node below has no url at all.
    d.Folder(106, 10, NodeType::QrCode, "", "", "", "http://www.quarvelin.example/m/products?user=<%vip%>", "手机查看产品", 6);
    d.Folder(107, 10, NodeType::QrCode, "", "", "", "", "扫码咨询", 7);

    // Documents: each row that names a document sits below the node that shows it, so the back
    // button of the page its details button opens returns to that node's page; in the tree it is
    // the node's child and opens its own document.
    d.Folder(901, 201, NodeType::Document, d.Pdf("Doc\\选型手册.pdf", "夸维林低压电器选型手册", Paragraphs("低压配电与控制产品选型手册。", 12)), "", "901", "详细资料",
             "夸维林低压电器选型手册 2024", 1);
    d.Folder(902, 202, NodeType::Document, d.Pdf("Doc\\安装说明.pdf", "QVB1 系列安装使用说明书", Paragraphs("安装、接线与维护。", 6)), "", "902", "详细资料",
             "QVB1 安装使用说明书", 1);
    d.Folder(903, 203, NodeType::OnlineDocument, "http://www.quarvelin.example/catalogue/<%language%>/2024.pdf", "", "903", "详细资料", "在线样本 2024", 1);
    d.Folder(201, 20, NodeType::Document, thumb("选型手册", 201, ".jpg"), icon("选型手册", 201), "901", "", "选型手册", 1);
    d.Folder(202, 20, NodeType::DrawingDocument, thumb("安装说明", 202, ".jpg"), icon("安装说明", 202), "902", "", "安装说明", 2);
    d.Folder(203, 20, NodeType::OnlineDocument, thumb("在线样本", 203, ".jpg"), icon("在线样本", 203), "903", "", "在线样本", 3);
    d.Folder(204, 20, NodeType::Picture, thumb("外形总图", 204, ".jpg"), icon("外形总图", 204), "", "", "外形总图", 4);
    d.Folder(2041, 204, NodeType::Document, d.Picture("Image\\Docs\\外形总图.jpg", {Drawing::Dimensions, 480, 360, 5, "QVB1 系列外形总图", 4}), "", "902", "安装说明",
             "QVB1 系列外形总图", 1);
    // No image; it reuses document 901.
    d.Folder(2042, 204, NodeType::Document, "", "", "901", "选型手册", "选型手册", 2);
    d.Folder(205, 20, NodeType::Table, thumb("选型参数表", 205, ".jpg"), icon("选型参数表", 205), "", "", "选型参数表", 5);
    // A header plus 4 poles × 4 currents gives 17 rows. E.g. 2 poles at 63 A gives "QVB1-63 2P
    // C63", "2P", "C", "63", "10", "36"; currents above 40 get "10", the rest "6".
    std::vector<std::vector<S>> table{{"订货号", "极数", "脱扣曲线", "额定电流(A)", "分断能力(kA)", "宽度(mm)"}};
    for (int poles = 1; poles <= 4; ++poles)
        for (int amps : {6, 16, 32, 63})
            table.push_back({"QVB1-63 " + std::to_string(poles) + "P C" + std::to_string(amps), std::to_string(poles) + "P", "C",
                             std::to_string(amps), amps > 40 ? "10" : "6", std::to_string(18 * poles)});
    // The workbook path goes in the url column, not the image.
    d.Folder(2051, 205, NodeType::Table, "", "", "", d.Workbook("Doc\\选型参数表.xlsx", "QVB1-63", table), "QVB1-63 选型参数表", 1);
    d.Folder(2052, 205, NodeType::Document, d.Picture("Image\\Docs\\参数表.png", {Drawing::Banner, 320, 120, 6, "QVB1-63 选型参数"}), "", "901", "选型手册",
             "QVB1-63 选型参数", 2);
    d.Folder(206, 20, NodeType::WebDrawingTree, thumb("图纸下载", 206, ".jpg"), icon("图纸下载", 206), "", "http://dwg.quarvelin.example/list.asp?app=<%appName%>&ver=<%version%>",
             "图纸下载", 6);
    d.Folder(207, 20, NodeType::DrawingSearch, thumb("图纸查找", 207, ".jpg"), icon("图纸查找", 207), "", "<%InstallPath%>Html\\search.html", "图纸查找", 7);
    // One drawing folder path ends with a backslash and the next does not.
    d.Folder(208, 20, NodeType::DrawingFolder, thumb("断路器图纸", 208, ".jpg"), icon("断路器图纸", 208), "", "<%InstallPath%>Dwg\\小型断路器\\", "断路器图纸", 8);
    d.Folder(209, 20, NodeType::DrawingFolder, thumb("接触器图纸", 209, ".jpg"), icon("接触器图纸", 209), "", "<%InstallPath%>Dwg\\接触器", "接触器图纸", 9);
    d.Folder(210, 20, NodeType::DrawingUpload, thumb("图纸上传", 210, ".jpg"), icon("图纸上传", 210), "", "", "图纸上传", 10);
    d.File("Html\\search.html", "<html><head><meta charset=\"utf-8\"><title>图纸查找</title></head><body><h1>图纸查找</h1>"
                                "<p>输入型号或名称的一部分，例如 QVB1 或 断路器。</p></body></html>\n");
    for (const char* dwg : {"小型断路器\\QVB1-63 外形图.dwg", "小型断路器\\QVB1-125 外形图.dwg", "小型断路器\\QVL1 安装图.dwg", "接触器\\QVC1-09 外形图.dwg",
                            "接触器\\QVC1-95 接线图.dwg"})
        d.File(S("Dwg\\") + dwg, S("AC1015") + S(122, '\0'));

    // Tools and services.
    d.Folder(401, 40, NodeType::ShellLink, thumb("公司网站", 401, ".jpg"), icon("公司网站", 401), "", "http://www.quarvelin.example/", "公司网站", 1);
    // The PDF path goes in the url column of this node.
    d.Folder(402, 40, NodeType::RecordShellLink, thumb("服务网点", 402, ".jpg"), icon("服务网点", 402), "", d.Pdf("Doc\\服务网点.pdf", "服务网点一览", Paragraphs("全国服务网点与热线。", 2)),
             "服务网点", 2);
    d.Folder(403, 40, NodeType::OnlineShellLink, thumb("在线培训", 403, ".jpg"), icon("在线培训", 403), "", "http://training.quarvelin.example/?user=<%vip%>&lang=<%language%>",
             "在线培训", 3, 1);
    d.Folder(404, 40, NodeType::Etim, thumb("ETIM 小型断路器", 404, ".jpg"), icon("ETIM", 404), "5001", "小型断路器", "ETIM 小型断路器", 4);
    d.Folder(405, 40, NodeType::Inert7, thumb("售后服务", 405, ".jpg"), "", "", "", "售后服务（筹备中）", 5);
    d.Folder(406, 40, NodeType::Inert8, thumb("新品预告", 406, ".jpg"), "", "", "", "新品预告（筹备中）", 6);
    d.Folder(407, 40, NodeType::Inert9, thumb("会员中心", 407, ".jpg"), "", "", "", "会员中心（筹备中）", 7);
}

// Writes pictures at fixed paths that no row in this file names; the returned paths are discarded.
void WriteFixedPictures(Demo& d) {
    d.Picture("Image\\RackDefault.bmp", {Drawing::Rack, 570, 180, 1, "QV200", 0});
    for (int n : {4, 6, 8}) d.Picture("Image\\Rack" + std::to_string(n) + ".bmp", {Drawing::Rack, 570, 180, 1, "QV200 " + std::to_string(n) + " 槽", n});
    d.Picture("Image\\SoltEmpty.bmp", {Drawing::Slot, 40, 80, 1, "", 0});
    d.Picture("Image\\SoltPower.bmp", {Drawing::Slot, 40, 80, 1, "PS", 1});
    d.Picture("Image\\unknow.jpg", {Drawing::Banner, 128, 96, 4, "暂无图片"});
    d.Picture("Image\\new.gif", {Drawing::Icon, 24, 12, 1, "NEW"});
    // This one sits directly in the program directory, not under Image.
    d.Picture("UP.bmp", {Drawing::Icon, 20, 20, 0, "↑"});
}

}  // namespace

// The other writers receive db itself, so their insert errors surface through d.ok() after the
// commit. An early false return skips Commit, and the open transaction is not committed. Rack
// pictures are written last, only after the catalogue succeeded.
bool WriteDemoCatalog(const fs::path& programDir, const fs::path& database, std::string& error) {
    // A failed open is not checked here: every later insert becomes a no-op and the error is
    // reported by d.error().
    CatalogDb db(database, ProductSchemaText());
    Demo d(db, programDir);
    WriteFolders(d);
    WriteProducts(d);
    if (!WriteRowDrivenDemo(db, programDir, error)) return false;
    if (!WriteEtimCatalog(db, programDir, error)) return false;
    WriteFixedPictures(d);
    if (!WriteOrderTemplateSources(programDir, error)) return false;
    if (!WriteContentPagesDemo(db, programDir, error)) return false;
    // Runs before the check, so the file errors that d.ok() reports do not prevent committing the
    // rows.
    db.Commit();
    if (!d.ok()) {
        error = d.error();
        return false;
    }
    return WriteRackPictures(programDir, error);
}

}  // namespace demogen
