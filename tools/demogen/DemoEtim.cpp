/*
 * Builds the ETIM classification rows of the demo. Groups() lists four catalogue groups of part
 * numbers, and each part carries one or two ETIM types whose features and values are derived from
 * small tables. WriteEtimCatalog walks these in order. For each part it draws a device picture,
 * adds one ETIM_Resource row keyed by a running id, and adds one ETIM_Product row per feature
 * value. Each of those rows ranks the type, the feature within its type, and the value within
 * kValueOrder's list. Every feature name used in Groups() must be a key of kValueOrder, because
 * ValueOrder looks it up with at().
 */
#include "DemoEtim.h"

#include "CatalogDb.h"
#include "Pictures.h"

#include <algorithm>
#include <map>
#include <vector>

namespace demogen {

namespace {

using S = std::string;

// Each feature's values in the order the lists show them (ValueOrder).
const std::map<S, std::vector<S>> kValueOrder = {
    {"额定电流", {"6A", "10A", "16A", "20A", "25A", "32A", "40A", "63A", "100A", "125A", "160A", "250A", "400A", "630A"}},
    {"额定工作电流 AC-3", {"9A", "12A", "18A", "25A", "32A", "40A", "50A", "65A", "95A"}},
    {"极数", {"1P", "1P+N", "2P", "3P", "4P"}},
    {"脱扣特性", {"B 型", "C 型", "D 型"}},
    {"额定分断能力", {"6kA", "10kA", "35kA", "50kA", "70kA"}},
    {"额定电压", {"230V", "400V", "690V"}},
    {"模数宽度", {"18mm", "36mm", "54mm", "72mm"}},
    {"颜色", {"白色", "灰色"}},
    {"额定剩余动作电流", {"30mA", "100mA", "300mA"}},
    {"剩余电流类型", {"AC 型", "A 型"}},
    {"线圈电压", {"AC 110V", "AC 220V", "AC 380V"}},
    {"辅助触头", {"1 常开", "1 常闭"}},
    {"安装方式", {"35mm 导轨", "螺钉安装"}},
    {"脱扣器", {"热磁式", "电子式"}},
};

// Ranks a value from 1 by its place in the feature's list, so ("极数", "2P") gives 3. A value
// missing from the list ranks one past the last, and a feature missing from the map makes at()
// throw std::out_of_range.
long long ValueOrder(const S& feature, const S& value) {
    const auto& values = kValueOrder.at(feature);
    return std::find(values.begin(), values.end(), value) - values.begin() + 1;
}

struct Feature {
    S name;
    S value;
};

// order ranks the type among the part's types: 1 for its own class, 2 for the modular-device type
// added by Modular.
struct EtimType {
    S name;
    long long order;
    std::vector<Feature> features;
};

// poles is the pole count handed to the part's picture, not the 极数 text; 1P+N counts as 2.
struct Part {
    S number;
    int poles;
    std::vector<EtimType> types;
};

struct Group {
    S catalog;
    S node;
    std::vector<Part> parts;
};

// Maps 1P to 1, 1P+N and 2P to 2, 3P to 3, and anything else to 4. Modular indexes its four widths
// with this value minus one, so the result must stay within 1 to 4; 1P+N therefore gets 36mm.
int PoleCount(const S& poles) { return poles == "1P" ? 1 : poles == "1P+N" || poles == "2P" ? 2 : poles == "3P" ? 3 : 4; }

// The modular-device type every DIN-rail part has besides its own: width and voltage, so that
// "额定电压" is a feature of two types.
EtimType Modular(const S& poles, const S& voltage) {
    static const char* widths[] = {"18mm", "36mm", "54mm", "72mm"};
    return {"EC001956 模数化设备", 2, {{"模数宽度", widths[PoleCount(poles) - 1]}, {"额定电压", voltage}, {"颜色", "白色"}}};
}

// Returns the groups in a fixed order, 33 parts in all. WriteEtimCatalog numbers the parts in this
// order, so reordering them changes every part's id.
std::vector<Group> Groups() {
    std::vector<Group> groups;

    Group mcb{"小型断路器", "5001", {}};
    const struct {
        const char* curve;
        const char* current;
        const char* poles;
    } mcbs[] = {{"C", "6A", "1P"},  {"C", "10A", "1P"}, {"C", "16A", "1P"}, {"C", "20A", "1P"},
                {"C", "32A", "1P"}, {"C", "16A", "2P"}, {"C", "32A", "2P"}, {"C", "63A", "2P"},
                {"D", "16A", "3P"}, {"D", "32A", "3P"}, {"B", "63A", "3P"}, {"C", "40A", "4P"}};
    for (const auto& m : mcbs) {
        const S current(m.current), poles(m.poles);
        // Combines the curve, the current without its A, and the first character of the pole
        // count: {"C", "16A", "2P"} gives QVB1-63C16/2.
        const S number = "QVB1-63" + S(m.curve) + current.substr(0, current.size() - 1) + "/" + poles.substr(0, 1);
        // Single-pole breakers are rated 230V and all others 400V; only the 63A ones get 10kA
        // breaking capacity.
        const S voltage = poles == "1P" ? "230V" : "400V";
        const S breaking = current == "63A" ? "10kA" : "6kA";
        mcb.parts.push_back({number, PoleCount(poles),
                             {{"EC000042 小型断路器", 1,
                               {{"额定电流", current}, {"极数", poles}, {"脱扣特性", S(m.curve) + " 型"}, {"额定分断能力", breaking},
                                {"额定电压", voltage}}},
                              Modular(poles, voltage)}});
    }
    groups.push_back(mcb);

    Group rcbo{"剩余电流断路器", "5001", {}};
    const struct {
        const char* number;
        const char* current;
        const char* poles;
        const char* residual;
        const char* kind;
    } rcbos[] = {{"QVL1-1PN-C16-30", "16A", "1P+N", "30mA", "AC 型"}, {"QVL1-1PN-C25-30", "25A", "1P+N", "30mA", "A 型"},
                 {"QVL1-2P-C32-30", "32A", "2P", "30mA", "AC 型"},    {"QVL1-2P-C40-100", "40A", "2P", "100mA", "AC 型"},
                 {"QVL1-4P-C40-300", "40A", "4P", "300mA", "A 型"},   {"QVL1-4P-C63-300", "63A", "4P", "300mA", "AC 型"}};
    for (const auto& r : rcbos) {
        const S poles(r.poles);
        const S voltage = poles == "4P" ? "400V" : "230V";
        rcbo.parts.push_back({r.number, PoleCount(poles),
                              {{"EC000905 剩余电流断路器", 1,
                                {{"额定电流", r.current}, {"极数", poles}, {"额定剩余动作电流", r.residual}, {"剩余电流类型", r.kind},
                                 {"额定电压", voltage}}},
                               Modular(poles, voltage)}});
    }
    groups.push_back(rcbo);

    Group contactor{"交流接触器", "5002", {}};
    const struct {
        const char* frame;
        const char* current;
        const char* aux;
        const char* coil;
    } contactors[] = {{"09", "9A", "10", "M7"},  {"12", "12A", "10", "Q7"}, {"18", "18A", "01", "M7"},
                      {"25", "25A", "10", "F7"}, {"32", "32A", "01", "M7"}, {"40", "40A", "11", "Q7"},
                      {"50", "50A", "11", "M7"}, {"65", "65A", "11", "F7"}, {"95", "95A", "11", "Q7"}};
    for (const auto& c : contactors) {
        const S coil(c.coil), aux(c.aux), frame(c.frame);
        // The coil code picks the voltage; any code other than M7 or Q7 means AC 110V.
        const S voltage = coil == "M7" ? "AC 220V" : coil == "Q7" ? "AC 380V" : "AC 110V";
        std::vector<Feature> features = {{"额定工作电流 AC-3", c.current}, {"极数", "3P"}, {"线圈电压", voltage}};
        // "11": one normally open and one normally closed contact, two values of one feature.
        if (aux != "01") features.push_back({"辅助触头", "1 常开"});
        if (aux != "10") features.push_back({"辅助触头", "1 常闭"});
        // The frame is read as a number, so "09" is 9: frames up to 32 mount on the rail, larger
        // ones by screws.
        features.push_back({"安装方式", std::stoi(frame) <= 32 ? "35mm 导轨" : "螺钉安装"});
        features.push_back({"额定电压", "690V"});
        // Contactors carry only their own type, with no modular one; frame 09, aux 10 and coil M7
        // give QVC1-0910-M7.
        contactor.parts.push_back({"QVC1-" + frame + aux + "-" + coil, 3, {{"EC000066 电力接触器", 1, features}}});
    }
    groups.push_back(contactor);

    Group mccb{"塑壳断路器", "5003", {}};
    const struct {
        const char* frame;
        const char* current;
        const char* level;
        const char* poles;
        const char* trip;
    } mccbs[] = {{"125", "100A", "L", "3P", "热磁式"}, {"125", "125A", "M", "4P", "热磁式"}, {"160", "160A", "M", "3P", "热磁式"},
                 {"250", "250A", "H", "3P", "电子式"}, {"400", "400A", "M", "4P", "电子式"}, {"630", "630A", "H", "3P", "电子式"}};
    for (const auto& m : mccbs) {
        const S level(m.level), poles(m.poles);
        // The level letter gives the breaking capacity: L is 35kA, M is 50kA, and any other letter
        // 70kA.
        const S breaking = level == "L" ? "35kA" : level == "M" ? "50kA" : "70kA";
        // Thermal-magnetic trips add 300 and electronic ones 340 after the pole digit, so the
        // first row gives QVM3-125L/3300-100A.
        const S number = "QVM3-" + S(m.frame) + level + "/" + poles.substr(0, 1) + (S(m.trip) == "热磁式" ? "300" : "340") + "-" + m.current;
        mccb.parts.push_back({number, PoleCount(poles),
                              {{"EC000228 塑壳断路器", 1,
                                {{"额定电流", m.current}, {"极数", poles}, {"额定分断能力", breaking}, {"脱扣器", m.trip},
                                 {"额定电压", "690V"}, {"安装方式", "螺钉安装"}}}}});
    }
    groups.push_back(mccb);
    return groups;
}

// A part number as a file name: the slashes of the numbers cannot be in one.
S FileName(S number) {
    std::replace(number.begin(), number.end(), '/', '_');
    return number;
}

}  // namespace

// Returns false at the first picture that cannot be written, leaving the rows of earlier parts in
// db; otherwise returns true.
bool WriteEtimCatalog(CatalogDb& db, const std::filesystem::path& programDir, std::string& error) {
    // Ids far from the catalogue's node ids: the main window keeps the group pages by these ids.
    long long id = 50001;
    for (const Group& group : Groups()) {
        for (const Part& part : group.parts) {
            // The stored path uses backslashes after the install-path token, while the file itself
            // is written through filesystem::path.
            const S relative = "Image\\ETIM\\" + FileName(part.number) + ".jpg";
            const std::filesystem::path file = programDir / "Image" / "ETIM" / (FileName(part.number) + ".jpg");
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            if (!WritePicture(file, {Drawing::Device, 160, 160, static_cast<std::uint32_t>(id), part.number, part.poles})) {
                error = "cannot write " + file.string();
                return false;
            }
            // id is incremented after use, so the first part gets 50001 and the last 50033.
            db.Insert("ETIM_Resource", {id++, group.catalog, "<%InstallPath%>" + relative, part.number, group.node});
            for (const EtimType& type : part.types) {
                // A feature keeps its place in the type when it has two values.
                std::vector<S> names;
                for (const Feature& feature : type.features) {
                    if (std::find(names.begin(), names.end(), feature.name) == names.end()) names.push_back(feature.name);
                    // This is the name's position among the type's distinct names. For an "11"
                    // contactor, the features 额定工作电流, 极数, 线圈电压, 辅助触头, 辅助触头, 安装方式 and 额定电压 get 1,
                    // 2, 3, 4, 4, 5 and 6.
                    const long long featureOrder = std::find(names.begin(), names.end(), feature.name) - names.begin() + 1;
                    db.Insert("ETIM_Product", {part.number, type.name, feature.name, feature.value, type.order, featureOrder,
                                               ValueOrder(feature.name, feature.value)});
                }
            }
        }
    }
    return true;
}

}  // namespace demogen
