#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A FIFO would block the reader until someone writes, /dev/zero never ends: only regular files
// are read, and only up to a size.
TEST(Files, ReadsRegularFilesOnlyAndUpToASize) {
    test::TempDir dir;
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::WriteFile(dir / "ten", "0123456789");
    struct Case {
        std::filesystem::path file;
        std::size_t maxBytes;
        std::string error;
    };
    const Case cases[] = {
        {fifo, kMaxReadFileBytes, "not a regular file"},
        {"/dev/zero", kMaxReadFileBytes, "not a regular file"},
        {dir.path(), kMaxReadFileBytes, "not a regular file"},
        {dir / "ten", 9, "larger than 9 bytes"},
        {dir / "missing", kMaxReadFileBytes, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_FALSE(ReadFile(c.file, &error, c.maxBytes));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(ReadFile(dir / "ten", nullptr, 10), "0123456789");
    // Files under /proc say they are empty; they are read to their end.
    const auto status = ReadFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_THAT(*status, ::testing::HasSubstr("Name:"));
}

}  // namespace rw
