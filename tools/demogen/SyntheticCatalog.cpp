#include "CatalogDb.h"
#include "DemoCatalog.h"
#include "data/ProductSchema.h"

namespace demogen {

// Sizes of the synthetic catalogue: 20 roots x 50 families x 99 leaves of folders, 5,000 products
// of 10 characteristics with 10 values each, 20 conditions with 2 allowed values each and 10
// combination rows per product.
namespace {
constexpr long long kRoots = 20, kFamilies = 50, kLeaves = 99;
constexpr long long kProducts = 5000, kCstics = 10, kValues = 10;
constexpr long long kConditions = 20, kCombinations = 10;
}  // namespace

bool WriteSyntheticCatalog(const std::filesystem::path& database, std::string& error) {
    CatalogDb db(database, ProductSchemaText());
    long long folder = 1;
    for (long long r = 0; r < kRoots; ++r) {
        const long long root = folder++;
        db.Insert("Folder", {root, 0LL, 0LL, std::string("<%InstallPath%>Image\\r.jpg"), std::string(), std::string(), std::string(),
                             "目录 " + std::to_string(r), r, 0LL});
        for (long long f = 0; f < kFamilies; ++f) {
            const long long family = folder++;
            db.Insert("Folder", {family, root, 0LL, std::string("<%InstallPath%>Image\\f.jpg"), std::string(), std::string(), std::string(),
                                 "系列 " + std::to_string(family), f, 0LL});
            for (long long l = 0; l < kLeaves; ++l) {
                const long long leaf = folder++;
                const long long product = 1 + (leaf % kProducts);
                db.Insert("Folder", {leaf, family, 2LL, std::string("<%InstallPath%>Image\\p.jpg"), std::string(), std::to_string(product),
                                     std::string(), "产品 " + std::to_string(leaf), kLeaves - l, leaf % 7 == 0 ? 1LL : 0LL});
            }
        }
    }
    long long condition = 0, rule = 0;
    for (long long p = 1; p <= kProducts; ++p) {
        db.Insert("offerItem", {p, "产品 " + std::to_string(p), std::string("说明"), std::string(), std::string("1"), std::string("1"),
                                std::string("1"), std::string("1"), std::string(), std::string("P<%特性0%>"), std::string()});
        for (long long c = 0; c < kCstics; ++c) {
            const long long cid = p * 100 + c;
            db.Insert("Characteristic", {cid, p, std::string("54m55oCn") + std::to_string(c), c, 0LL, 0LL, 1LL});
            for (long long v = 0; v < kValues; ++v) {
                const long long vid = cid * 100 + v;
                db.Insert("CharacteristicValue", {vid, cid, "值 " + std::to_string(v), "V" + std::to_string(v), static_cast<double>(v),
                                                  nullptr, nullptr});
                db.Insert("ItemCsticValue", {p, vid, kValues - v});
            }
        }
        for (long long k = 0; k < kConditions; ++k) {
            const long long c = k % kCstics, v = k / kCstics, target = (c + 1) % kCstics;
            const long long id = ++condition;
            db.Insert("CompositeCharacteristicConstituent", {id, k < kCstics ? 0LL : id - kCstics, p, p * 100 + c, (p * 100 + c) * 100 + v, p * 100 + c});
            for (long long a = 0; a < 2; ++a)
                db.Insert("CompositeCharacteristicValue", {id, (p * 100 + c) * 100 + v, (p * 100 + target) * 100 + a * 3 + v});
        }
        for (long long k = 0; k < kCombinations; ++k) {
            const long long id = ++rule / 2 + 1;
            db.Insert("CompositeCharacteristic", {id, p, p * 100 + k % 3, (p * 100 + k % 3) * 100 + k, p * 100 + 9, (p * 100 + 9) * 100 + k % 2});
        }
    }
    db.Commit();
    if (!db.ok()) {
        error = db.error();
        return false;
    }
    return true;
}

}  // namespace demogen
