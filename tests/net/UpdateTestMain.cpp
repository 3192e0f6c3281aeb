// The update tests' own main: when the update check starts its program copy (a copy of this
// test program), or the update-apply mode the installation's program (another copy), the
// started program records how it was started and ends instead of running the tests.
#include "tests/net/UpdateTestMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* record = std::getenv(kProgramCopyRecordVariable);
    if (record && *record && (argc == 1 || (argc == 2 && argv[1][0] != '-'))) {
        if (std::FILE* f = std::fopen(record, "wb")) {
            std::fprintf(f, "%s\n%s\n", argv[0], argc == 2 ? argv[1] : "");
            std::fclose(f);
        }
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
