// minizip is loaded with the first package read or written (this test program does not link it),
// and packages go through it whole.
#include "platform/office/OfficeZip.h"

#include "tests/support/TestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(ZipLibrary, LoadedWithTheFirstPackageWhichWritesAndReadsBackThroughIt) {
    if (::dlopen(QV_ZIP_LIBRARY, RTLD_LAZY | RTLD_NOLOAD)) GTEST_SKIP() << "an earlier test of this process used a zip";
    qvtest::TempDir dir;
    const std::string file = (dir / "parts.zip").string();
    const qv::office::Package written{{"[Content_Types].xml", "<Types/>"}, {"xl/empty.xml", ""},
                                      {"xl/workbook.xml", std::string(100000, 'x')}};
    std::string error;
    ASSERT_TRUE(qv::office::WritePackage(file, written, error)) << error;
    EXPECT_NE(::dlopen(QV_ZIP_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr);
    qv::office::Package read;
    ASSERT_TRUE(qv::office::ReadPackage(file, read, error)) << error;
    EXPECT_EQ(read, written);
    EXPECT_FALSE(qv::office::ReadPackage((dir / "missing.zip").string(), read, error));
}

}  // namespace
