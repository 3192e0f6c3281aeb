// demogen: writes the demo catalogue into the program directory, or, with --synthetic, a large
// invented catalogue for the benchmarks.
//
//   demogen <program directory>
//   demogen --synthetic <database file>
#include "DemoCatalog.h"
#include "data/ProductSchema.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string error;
    if (argc == 3 && std::string(argv[1]) == "--synthetic") {
        if (!demogen::WriteSyntheticCatalog(argv[2], error)) {
            std::fprintf(stderr, "demogen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: demogen <program directory> | demogen --synthetic <database file>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    if (!demogen::WriteSettingsFiles(dir, error) || !demogen::WriteDemoCatalog(dir, dir / "Data" / "cn" / "Catalog.mdb", error)) {
        std::fprintf(stderr, "demogen: %s\n", error.c_str());
        return 1;
    }
    // The user's own rules start empty; an existing file keeps the user's rules.
    CString userDbError;
    if (!PrepareUserDb(CString::FromUtf8((dir / "UserDb.mdb").string()), &userDbError)) {
        std::fprintf(stderr, "demogen: UserDb.mdb: %s\n", userDbError.ToUtf8().c_str());
        return 1;
    }
    return 0;
}
