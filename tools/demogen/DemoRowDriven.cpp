#include "DemoRowDriven.h"

#include "CatalogDb.h"
#include "Pictures.h"

#include <string>
#include <vector>

namespace demogen {

namespace {

// Ids as the products were written: characteristic = offer item x 100 + its place, value =
// characteristic x 100 + its place (both counted from 1).
long long Cstic(long long offer, int place) { return offer * 100 + place; }
long long Val(long long cstic, int place) { return cstic * 100 + place; }

constexpr long long kBody = 1021;  // tab "本体"
constexpr long long kTrip = 1022;  // tab "脱扣单元"

}  // namespace

bool WriteRowDrivenDemo(CatalogDb& db, const std::filesystem::path& programDir, std::string& error) {
    const long long frame = Cstic(kBody, 1);     // 壳架电流: 125A, 250A, 400A, 630A
    const long long tripType = Cstic(kTrip, 1);  // 脱扣器型式: 热磁式, 电子式
    const long long current = Cstic(kTrip, 2);   // 额定电流: 100A 125A 160A 200A 250A 315A 400A 630A
    // Beneath the frame chosen in the body's tab, the trip unit's type allows the rated currents
    // that fit that frame. Rows of their own ids, after the products' own conditions, so that
    // they win over the trip unit's frame-less rule.
    struct FrameRule {
        int frame;                                  // place of the frame value
        std::vector<std::pair<int, std::vector<int>>> types;  // trip type place -> current places
    };
    const FrameRule rules[] = {
        {1, {{1, {1, 2}}, {2, {1, 2}}}},
        {2, {{1, {3, 4, 5}}, {2, {3, 4, 5}}}},
        {3, {{2, {6, 7}}}},
        {4, {{2, {7, 8}}}},
    };
    long long id = 9001;
    for (const FrameRule& rule : rules) {
        const long long anchor = id++;
        db.Insert("CompositeCharacteristicConstituent", {anchor, 0LL, kTrip, frame, Val(frame, rule.frame), frame});
        for (const auto& [type, currents] : rule.types) {
            const long long condition = id++;
            db.Insert("CompositeCharacteristicConstituent", {condition, anchor, kTrip, tripType, Val(tripType, type), tripType});
            for (int c : currents) db.Insert("CompositeCharacteristicValue", {condition, Val(tripType, type), Val(current, c)});
        }
    }

    // The match table's rack shows three products at a time in a column about 80 pixels wide:
    // pictures of that size show whole on their buttons.
    const struct {
        long long id;
        const char* code;
    } matched[] = {{1031, "QVQ1-63"}, {1032, "QVQ1-125"}, {1033, "QVG1-63"}, {1034, "QVG1-125"}};
    for (const auto& m : matched) {
        const std::string relative = std::string("Image\\Match\\") + m.code + " 按钮.png";
        std::string native = relative;
        for (char& c : native)
            if (c == '\\') c = '/';
        const std::filesystem::path file = programDir / native;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!WritePicture(file, {Drawing::Device, 78, 88, static_cast<std::uint32_t>(m.id), m.code, 2})) {
            error = "cannot write " + file.string();
            return false;
        }
        db.Exec("UPDATE offerItem SET MatchImg = '<%InstallPath%>" + relative + "' WHERE offerItemId = " + std::to_string(m.id));
    }
    return true;
}

}  // namespace demogen
