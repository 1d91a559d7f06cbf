#include <gtest/gtest.h>

#include "platform/engine/files.h"
#include "support/temp_dir.h"

namespace rw {

TEST(Files, AtomicWriteReplacesWholeFilesAndMakesFolders) {
    test::TempDir dir;
    const auto file = dir / "a/b/id";
    ASSERT_TRUE(WriteFileAtomic(file, "first\n"));
    ASSERT_TRUE(WriteFileAtomic(file, "second\n"));
    EXPECT_EQ(ReadFile(file), "second\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "a/b/id.tmp"));
    EXPECT_FALSE(ReadFile(dir / "missing"));
}

TEST(Files, AFailedAtomicWriteKeepsWhatWasThere) {
    test::TempDir dir;
    const auto occupied = dir / "taken";
    std::filesystem::create_directories(occupied / "inside");  // a folder that rename cannot replace
    EXPECT_FALSE(WriteFileAtomic(occupied, "text"));
    EXPECT_TRUE(std::filesystem::is_directory(occupied / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));
}

}  // namespace rw
