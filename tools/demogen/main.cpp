// demogen: writes the demo catalogue into the program directory, or, with --synthetic, a large
// invented catalogue for the benchmarks. --folders makes either about that many folders large
// (the demo keeps its own and gains a top-level folder holding the others).
//
//   demogen [--folders N] <program directory>
//   demogen --synthetic [--folders N] <database file>
#include "DemoCatalog.h"
#include "data/ProductSchema.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string error;
    bool synthetic = false;
    long long folders = 0;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--synthetic") {
            synthetic = true;
        } else if (arg == "--folders" && i + 1 < argc) {
            char* end = nullptr;
            folders = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || folders <= 0) folders = -1;
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 1 || folders < 0) {
        std::fprintf(stderr, "usage: demogen [--folders N] <program directory> | demogen --synthetic [--folders N] <database file>\n");
        return 2;
    }
    if (synthetic) {
        if (!demogen::WriteSyntheticCatalog(rest[0], error, folders > 0 ? folders : 100020)) {
            std::fprintf(stderr, "demogen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    const std::filesystem::path dir = rest[0];
    const std::filesystem::path catalogue = dir / "Data" / "cn" / "Catalog.mdb";
    if (!demogen::WriteSettingsFiles(dir, error) || !demogen::WriteDemoCatalog(dir, catalogue, error) ||
        (folders > 0 && !demogen::AddSyntheticFolders(catalogue, folders, error))) {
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
