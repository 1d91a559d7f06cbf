/*
 * Checks the file helpers against a real file system: atomic replacement, creation that happens
 * once, a kept line with a validity check, and bounded reads. Each test works in its own temporary
 * directory, so they share no files. The racing tests release eight threads through AllAtOnce,
 * which joins them before the results are inspected. Names then lists what a folder holds, which
 * shows that a write left nothing beside its target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/files.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

// Looks at one level and does not descend. The iterator throws when the folder does not exist, so
// a write that made no folder also fails here.
std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Runs body(i) on n threads let go at the same moment.
template <class F>
void AllAtOnce(int n, F body) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) {
        // The index is captured by value because the loop changes it while threads run. The rest
        // is by reference, which is sound because the threads are joined before these locals go
        // away.
        threads.emplace_back([&, i] {
            // Every thread counts itself in and then spins until the count reaches n, so no body
            // starts before the last thread is running. Without this, early threads could finish
            // before later ones exist and nothing would race.
            ready.fetch_add(1);
            while (ready.load() < n) std::this_thread::yield();
            body(i);
        });
    }
    for (auto& t : threads) t.join();
}

}  // namespace

TEST(Files, AtomicWriteReplacesWholeFilesAndMakesFolders) {
    test::TempDir dir;
    const auto file = dir / "a/b/id";
    ASSERT_TRUE(WriteFileAtomic(file, "first\n"));
    ASSERT_TRUE(WriteFileAtomic(file, "second\n"));
    EXPECT_EQ(ReadFile(file), "second\n");
    EXPECT_EQ(Names(dir / "a/b"), std::set<std::string>{"id"});
    EXPECT_FALSE(ReadFile(dir / "missing"));
}

TEST(Files, AFailedAtomicWriteKeepsWhatWasThere) {
    test::TempDir dir;
    const auto occupied = dir / "taken";
    std::filesystem::create_directories(occupied / "inside");  // a folder that rename cannot replace
    EXPECT_FALSE(WriteFileAtomic(occupied, "text"));
    EXPECT_TRUE(std::filesystem::is_directory(occupied / "inside"));
    // One name left means the failed write put no extra file next to its target.
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"taken"});
}

TEST(Files, AtomicWritesRacingOnOneFileAllLandWhole) {
    test::TempDir dir;
    const auto file = dir / "token";
    std::atomic<int> written{0};
    AllAtOnce(8, [&](int i) {
        // Thread 0 writes 4000 times 'a' and thread 7 writes 4000 times 'h', so two letters in one
        // file would reveal mixed writes.
        if (WriteFileAtomic(file, std::string(4000, static_cast<char>('a' + i)))) written.fetch_add(1);
    });
    EXPECT_EQ(written.load(), 8);
    const std::string content = ReadFile(file).value_or("");
    // A failed read becomes an empty string and ends the test here, before content[0] is taken as
    // the letter the whole file must repeat.
    ASSERT_EQ(content.size(), 4000u);
    EXPECT_EQ(content, std::string(4000, content[0]));
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"token"});
}

TEST(Files, CreatingIfAbsentLeavesTheFirstAndTellsTheOthers) {
    test::TempDir dir;
    const auto file = dir / "new/id";
    std::atomic<int> created{0}, there{0}, winner{-1};
    AllAtOnce(8, [&](int i) {
        switch (WriteFileIfAbsent(file, "id" + std::to_string(i))) {
            case CreateResult::Created: created.fetch_add(1); winner.store(i); break;
            case CreateResult::AlreadyThere: there.fetch_add(1); break;
            // Left uncounted, so a single failure makes the totals below fall short of 1 and 7.
            case CreateResult::Failed: break;
        }
    });
    EXPECT_EQ(created.load(), 1);
    EXPECT_EQ(there.load(), 7);
    EXPECT_EQ(ReadFile(file), "id" + std::to_string(winner.load()));
    EXPECT_EQ(Names(dir / "new"), std::set<std::string>{"id"});
    EXPECT_EQ(WriteFileIfAbsent(file, "later"), CreateResult::AlreadyThere);
    EXPECT_EQ(ReadFile(file), "id" + std::to_string(winner.load()));
}

TEST(Files, AKeptLineIsMadeOnceForRacingRunsAndReplacedWhenUnusable) {
    test::TempDir dir;
    const auto file = dir / "id";
    auto valid = [](const std::string& text) { return text.rfind("line-", 0) == 0; };
    // Sized before the threads start, so each one assigns its own element and needs no lock.
    std::vector<std::string> got(8);
    AllAtOnce(8, [&](int i) {
        got[i] = ReadOrCreateLine(file, valid, [i] { return "line-" + std::to_string(i); }).text;
    });
    // The candidates differ, line-0 to line-7, so one distinct result means all eight runs got the
    // same line back.
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), 1u);
    EXPECT_EQ(ReadFile(file), got[0] + "\n");

    KeptLine again = ReadOrCreateLine(file, valid, [] { return std::string("line-other"); });
    EXPECT_EQ(again.text, got[0]);
    EXPECT_EQ(again.source, KeptLine::Source::Read);

    // Both texts fail the prefix test in valid; an existing but empty file therefore counts as
    // replaced, not as read.
    for (const char* unusable : {"garbage\n", ""}) {
        test::WriteFile(file, unusable);
        KeptLine replaced = ReadOrCreateLine(file, valid, [] { return std::string("line-new"); });
        EXPECT_EQ(replaced.text, "line-new");
        EXPECT_EQ(replaced.source, KeptLine::Source::Replaced);
        EXPECT_EQ(ReadFile(file), "line-new\n");
    }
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
    // The limit is inclusive: the ten bytes pass with 10 here and were refused with 9 above.
    EXPECT_EQ(ReadFile(dir / "ten", nullptr, 10), "0123456789");
    // Files under /proc say they are empty; they are read to their end.
    const auto status = ReadFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_THAT(*status, ::testing::HasSubstr("Name:"));
}

}  // namespace rw
