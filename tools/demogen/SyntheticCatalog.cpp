/*
 * Fills catalogue databases with invented folders and products for benchmarks.
 * WriteSyntheticCatalog builds a whole database through CatalogDb with the product schema: a
 * folder tree first, then for each product its characteristics, values, conditions and combination
 * rows. It commits once and reports CatalogDb's error. AddSyntheticFolders opens an existing
 * database directly with SQLite. It reads the next free folder ID, the next top-level order and
 * the distinct small images, then adds one new top-level folder with families and leaves in one
 * transaction. The transaction is rolled back on any failure.
 */
#include "CatalogDb.h"
#include "DemoCatalog.h"
#include "common/Base64.h"
#include "data/ProductSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace demogen {

// Sizes of the synthetic catalogue: roots (20 by default) x 50 families x 99 leaves of folders,
// 5,000 products of 10 characteristics with 10 values each, 20 conditions with 2 allowed values
// each and 10 combination rows per product.
namespace {
// One root plus 50 families, each family counted once with its 99 leaves: 1 + 50 * 100 = 5001
// folders per root.
constexpr long long kFamilies = 50, kLeaves = 99, kFoldersPerRoot = 1 + kFamilies * (1 + kLeaves);
constexpr long long kProducts = 5000, kCstics = 10, kValues = 10;
constexpr long long kConditions = 20, kCombinations = 10;
}  // namespace

bool WriteSyntheticCatalog(const std::filesystem::path& database, std::string& error, long long folders) {
    // Rounds up, with at least one root. 100020 folders gives 105020 / 5001 = 20 roots, exactly
    // 100020 folders; 0 gives 0, raised to 1.
    const long long kRoots = std::max(1LL, (folders + kFoldersPerRoot - 1) / kFoldersPerRoot);
    CatalogDb db(database, ProductSchemaText());
    // IDs are handed out from 1 in depth-first order: a root, its first family, that family's 99
    // leaves, then the next family.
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
                // Leaves link to products 1..5000 by wrapping the leaf ID, for example leaf 5003
                // links to product 4.
                const long long product = 1 + (leaf % kProducts);
                // The ninth value runs from 99 down to 1, so leaves order in reverse of creation.
                // The last value is 1 for every leaf whose ID is a multiple of seven.
                db.Insert("Folder", {leaf, family, 2LL, std::string("<%InstallPath%>Image\\p.jpg"), std::string(), std::to_string(product),
                                     std::string(), "产品 " + std::to_string(leaf), kLeaves - l, leaf % 7 == 0 ? 1LL : 0LL});
            }
        }
    }
    // Characteristic names as every catalogue stores them: Base64 of their GBK text ("特性0".."特性9").
    std::vector<std::string> csticNames;
    // Built once outside the product loop, since every product reuses the same ten names.
    for (long long c = 0; c < kCstics; ++c) csticNames.push_back(Base64Encode(CString::FromUtf8("特性" + std::to_string(c))).ToUtf8());
    // Both counters run across all products, so condition IDs are unique in the whole catalogue
    // (1..100000).
    long long condition = 0, rule = 0;
    for (long long p = 1; p <= kProducts; ++p) {
        db.Insert("offerItem", {p, "产品 " + std::to_string(p), std::string("说明"), std::string(), std::string("1"), std::string("1"),
                                std::string("1"), std::string("1"), std::string(), std::string("P<%特性0%>"), std::string()});
        for (long long c = 0; c < kCstics; ++c) {
            // The IDs embed their owners. Product 12, characteristic 3 and value 4 give cid 1203
            // and vid 120304. This stays unique while characteristic and value numbers stay below
            // 100.
            const long long cid = p * 100 + c;
            db.Insert("Characteristic", {cid, p, csticNames[static_cast<size_t>(c)], c, 0LL, 0LL, 1LL});
            for (long long v = 0; v < kValues; ++v) {
                const long long vid = cid * 100 + v;
                db.Insert("CharacteristicValue", {vid, cid, "值 " + std::to_string(v), "V" + std::to_string(v), static_cast<double>(v),
                                                  nullptr, nullptr});
                // The third value runs from 10 down to 1 over the ten values.
                db.Insert("ItemCsticValue", {p, vid, kValues - v});
            }
        }
        for (long long k = 0; k < kConditions; ++k) {
            // Conditions 0..9 use value 0 and 10..19 use value 1 of characteristic k % 10. The
            // target is the next characteristic, with 9 wrapping to 0. For example, k = 13 gives c
            // = 3, v = 1 and target 4.
            const long long c = k % kCstics, v = k / kCstics, target = (c + 1) % kCstics;
            const long long id = ++condition;
            // The first ten conditions of a product get 0 here. Later ones name the condition made
            // ten steps earlier for the same characteristic. For product 2 (IDs 21..40), condition
            // 33 names 23.
            db.Insert("CompositeCharacteristicConstituent", {id, k < kCstics ? 0LL : id - kCstics, p, p * 100 + c, (p * 100 + c) * 100 + v, p * 100 + c});
            // The two allowed values of the target characteristic are v and v + 3, for example
            // values 1 and 4 when v = 1.
            for (long long a = 0; a < 2; ++a)
                db.Insert("CompositeCharacteristicValue", {id, (p * 100 + c) * 100 + v, (p * 100 + target) * 100 + a * 3 + v});
        }
        for (long long k = 0; k < kCombinations; ++k) {
            // Rule 1 gives ID 1, rules 2 and 3 give 2, rules 4 and 5 give 3. IDs come in pairs
            // that can span products: rule 10 (product 1) and rule 11 (product 2) both give 6.
            const long long id = ++rule / 2 + 1;
            // Each row pairs value k of characteristic k % 3 with value k % 2 of characteristic 9.
            db.Insert("CompositeCharacteristic", {id, p, p * 100 + k % 3, (p * 100 + k % 3) * 100 + k, p * 100 + 9, (p * 100 + 9) * 100 + k % 2});
        }
    }
    // Insert results are not checked one by one; ok() after the commit tells whether anything
    // failed.
    db.Commit();
    if (!db.ok()) {
        error = db.error();
        return false;
    }
    return true;
}

bool AddSyntheticFolders(const std::filesystem::path& database, long long count, std::string& error) {
    sqlite3* db = nullptr;
    // Every failure path goes through here. It builds the message from SQLite's error when a
    // handle exists, rolls back the transaction begun below and closes the handle, so nothing
    // partial is committed.
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return false;
    };
    // Without SQLITE_OPEN_CREATE the database file must already exist.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return fail("open");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    long long next = 0, order = 0;
    std::vector<std::string> icons;
    {
        sqlite3_stmt* q = nullptr;
        // One row: the ID after the largest one, and the NameOrder after the largest among
        // top-level folders (ParentId 0), so the new root sorts after the existing ones. An empty
        // table gives 1 and 1.
        sqlite3_prepare_v2(db, "SELECT coalesce(max(ID),0)+1, (SELECT coalesce(max(NameOrder),0)+1 FROM Folder WHERE ParentId=0) FROM Folder", -1, &q, nullptr);
        if (sqlite3_step(q) == SQLITE_ROW) {
            next = sqlite3_column_int64(q, 0);
            order = sqlite3_column_int64(q, 1);
        }
        sqlite3_finalize(q);
        sqlite3_prepare_v2(db, "SELECT DISTINCT SmallImage FROM Folder WHERE SmallImage <> '' ORDER BY SmallImage", -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) icons.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
    }
    // coalesce makes the first column at least 1, so next stays 0 only when no row came back.
    if (next == 0) return fail("read");
    // With no images in the table, one empty name stands in, so icons[0] exists and the modulo
    // below never divides by zero.
    if (icons.empty()) icons.emplace_back();
    sqlite3_stmt* insert = nullptr;
    // Image and Url are bound to empty text for every row, and IsNew is always 0.
    if (sqlite3_prepare_v2(db, "INSERT INTO Folder (ID,ParentId,Type,Image,SmallImage,Link,Url,FolderName,NameOrder,IsNew) VALUES (?,?,?,?,?,?,?,?,?,0)", -1,
                           &insert, nullptr) != SQLITE_OK)
        return fail("prepare");
    bool ok = true;
    auto add = [&](long long id, long long parent, long long type, const std::string& small, const std::string& link, const std::string& name,
                   long long nameOrder) {
        sqlite3_bind_int64(insert, 1, id);
        sqlite3_bind_int64(insert, 2, parent);
        sqlite3_bind_int64(insert, 3, type);
        sqlite3_bind_text(insert, 4, "", -1, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite copy the texts, because the strings passed in may be
        // temporaries that end with the call.
        sqlite3_bind_text(insert, 5, small.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, link.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 8, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 9, nameOrder);
        // Once a step fails, ok stays false, and the short-circuit keeps later calls from stepping
        // again.
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    };
    // Thumbnail families (type 0) of product leaves (type 2, no link: they open nothing).
    const long long root = next++;
    // The root counts towards count. With count 250 you get the root, two families of 99 leaves
    // (201 folders), then a third family with 48 leaves. With count 1 only the root is added.
    add(root, 0, 0, icons[0], "", "规模测试", order);
    for (long long f = 0; ok && next - root < count; ++f) {
        const long long family = next++;
        // Every fourth family (f = 3, 7, …) has no image. The others cycle through the existing
        // images, and leaves share their family's image.
        const std::string icon = f % 4 == 3 ? std::string() : icons[static_cast<size_t>(f) % icons.size()];
        add(family, root, 0, icon, "", "系列 " + std::to_string(f + 1), f);
        for (long long l = 0; l < 99 && next - root < count; ++l) {
            const long long leaf = next++;
            add(leaf, family, 2, icon, "", "产品 " + std::to_string(leaf), l);
        }
    }
    sqlite3_finalize(insert);
    if (!ok) return fail("insert");
    // A failed COMMIT also goes through fail, which rolls back and closes.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    sqlite3_close(db);
    return true;
}

}  // namespace demogen
