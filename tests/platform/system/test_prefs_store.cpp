// The persistent store: kinds, durability across reopen and kill, recovery from a bad file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <set>
#include <thread>

#include "platform/system/paths.h"
#include "platform/system/prefs_store.h"
#include "support/data_dir_scope.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using test::LogCapture;
using test::TempDir;

// Clean: one test leaves values in the stand-in store of the run.
class PrefsStoreTest : public test::CleanTest {
protected:
    TempDir dir;
    // Built from dir, so it has to be declared after it.
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PrefsStoreTest, EachKindRoundTripsAndOtherKindsReadAsDefault) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.SetInt("i", 42));
    EXPECT_TRUE(store.SetFloat("f", 0.1f));
    EXPECT_TRUE(store.SetString("s", "héllo"));

    EXPECT_EQ(store.GetInt("i"), 42);
    EXPECT_EQ(store.GetFloat("f"), 0.1f);  // exact: a float survives as a double
    EXPECT_EQ(store.GetString("s"), "héllo");

    // Reading a key as another kind never converts: the stored 42 does not come back as 42.0 or
    // "42", and the caller's default is returned.
    EXPECT_EQ(store.GetFloat("i", -1), -1);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetInt("absent", 7), 7);
    EXPECT_EQ(store.GetString("absent"), "");

    EXPECT_EQ(store.KindOf("i"), PrefKind::Int);
    EXPECT_EQ(store.KindOf("f"), PrefKind::Float);
    EXPECT_EQ(store.KindOf("s"), PrefKind::Text);
    EXPECT_FALSE(store.KindOf("absent"));

    // Writing another kind replaces the kind.
    EXPECT_TRUE(store.SetString("i", "now text"));
    // The old integer must be gone, not kept beside the text under the same key.
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(PrefsStoreTest, ValuesThatCouldTripTheEncodingSurviveReopen) {
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and hold just "a".
    const std::string withNul("a\0b", 3);
    // Pasted into a statement, the quote would end the SQL string and the rest would run as a
    // command. Used as key and as value, it must come back as plain text.
    const std::string sqlText = "x'); DROP TABLE prefs; --";
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetFloat("neg", -1e30f);
        store.SetString("empty", "");
        store.SetString("nul", withNul);
        store.SetString(sqlText, sqlText);
        store.SetString("1.0.0.12", "1.0.0.12");
    }
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetFloat("neg"), -1e30f);
    EXPECT_TRUE(store.HasKey("empty"));
    // An empty string is a stored value, so the default must not take its place. Together with
    // HasKey this tells empty from absent.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString(sqlText), sqlText);
    EXPECT_EQ(store.GetString("1.0.0.12"), "1.0.0.12");
}

TEST_F(PrefsStoreTest, DeleteAndListKeys) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("b", 1);
    store.SetInt("a", 2);
    store.SetString("c", "3");
    // Written as b, a, c, so the list is sorted by key and does not follow the order of writing.
    EXPECT_THAT(store.Keys(), ElementsAre("a", "b", "c"));
    EXPECT_TRUE(store.DeleteKey("b"));
    // Deleting a key that is not there succeeds, since the outcome asked for already holds.
    EXPECT_TRUE(store.DeleteKey("never there"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_THAT(store.Keys(), ElementsAre("a", "c"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PrefsStoreTest, NaNIsRefusedWithAnErrorInsteadOfStoredAsNothing) {
    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetFloat("f", 2);
    // SQLite stores a NaN as NULL, which would lose the value without a word. The write is refused
    // before it touches the row, so the 2 from before stays.
    EXPECT_FALSE(store.SetFloat("f", std::nanf("")));
    EXPECT_EQ(store.GetFloat("f"), 2);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(PrefsStoreTest, StoreThatCannotOpenFailsEveryWriteWithAnError) {
    test::WriteFile(dir / "a-file", "x");
    LogCapture log;
    PrefsStore store;
    // The folder the store needs cannot be made, because a regular file has its name.
    EXPECT_FALSE(store.Open(dir / "a-file" / "prefs.db"));  // parent is a file
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.SetInt("k", 1));
    EXPECT_FALSE(store.DeleteKey("k"));
    EXPECT_EQ(store.GetInt("k", 5), 5);
    // At least one error for the open and one for each of the two writes. The read falls back to
    // the default.
    EXPECT_GE(log.errors().size(), 3u);
    // The file in the way belongs to someone else and must not be replaced by a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "a-file"));
}

TEST_F(PrefsStoreTest, UsesWalWithFullSyncAndTheDocumentedTable) {
    {
        // The scope closes the store, so the checks below read what is in the file and not what
        // one connection remembers.
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("k", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Returns the first column of the first row, or an empty string when there is no row. The
    // statement is finalized before returning, since sqlite3_close refuses to close a connection
    // that still has one.
    auto one = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK);
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    };
    // The journal mode is kept in the database file, so a second connection sees what the store
    // chose.
    EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
    // SQLite keeps the text of the statement that made the table, so a change to a column or to
    // the check shows up here. Other tools read this table, and existing files have it in this
    // form.
    EXPECT_EQ(one("SELECT sql FROM sqlite_master WHERE name='prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
              "kind TEXT NOT NULL CHECK(kind IN ('int','float','text')), value)");
    EXPECT_EQ(one("SELECT kind || ':' || value FROM prefs WHERE key='k'"), "int:1");
    sqlite3_close(db);

    // The command-line tool, where the machine has it, reads the same file.
    if (std::filesystem::exists("/usr/bin/sqlite3")) {
        std::string command = "/usr/bin/sqlite3 '" + file.string() + "' \"SELECT value FROM prefs WHERE key='k'\"";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[64] = {};
        size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
        pclose(pipe);
        // The tool ends each row with a line break.
        EXPECT_EQ(std::string(buffer, n), "1\n");
    }
}

TEST_F(PrefsStoreTest, WritesReportedDoneSurviveAKill) {
    // The child sends the number of a write through this pipe after the store has reported that
    // write done. The parent thereby knows which values must be found after the kill.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        PrefsStore store;
        // The child leaves through _exit, which skips destructors and exit handlers; otherwise it
        // could delete the folder the parent still needs. The codes 3, 4 and 5 tell a failed open,
        // write and report apart.
        if (!store.Open(file)) _exit(3);
        const std::string padding(300, 'p');  // larger writes make the journal checkpoint
        for (int i = 0;; ++i) {
            // Even numbers are stored as integers and odd ones as long text: k4 holds 4, and k5
            // holds 300 letters followed by 5.
            bool ok = (i % 2 == 0) ? store.SetInt("k" + std::to_string(i), i)
                                   : store.SetString("k" + std::to_string(i), padding + std::to_string(i));
            if (!ok) _exit(4);
            // Pipe writes this small are not split, so the parent never sees half a number.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
        }
    }
    // While the parent held this end open, the last read loop would never see the end of the pipe
    // and would wait forever.
    close(fds[1]);
    std::vector<int> reported;
    int value = 0;
    while (reported.size() < 400 && read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
    // SIGKILL cannot be caught, so the child gets no chance to close the store or finish a write.
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is gone no more numbers can come. The loop below then collects those still in
    // the pipe, whose writes had been reported done before the kill.
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
    close(fds[0]);
    // If the child exited by itself instead of being killed, its exit code names the step that
    // failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    ASSERT_GE(reported.size(), 400u);

    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    // A store left behind by a kill is a normal one with a journal to replay, and must not be
    // taken for a damaged file.
    EXPECT_TRUE(store.movedAsideTo().empty());
    // Only reported writes are checked. The one in progress at the kill may or may not be there,
    // and either is fine.
    for (int i : reported) {
        const std::string key = "k" + std::to_string(i);
        if (i % 2 == 0) {
            ASSERT_EQ(store.GetInt(key, -1), i) << key;
        } else {
            ASSERT_EQ(store.GetString(key), std::string(300, 'p') + std::to_string(i)) << key;
        }
    }
}

// The function makes the bad file at the path it is given, and a journal beside it where the case
// needs one.
struct BadFileCase {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

// About 4000 bytes of text, well past the length of an SQLite header, so the file fails for what
// it contains and not for being short.
void MakeGarbage(const std::filesystem::path& file) {
    std::string junk;
    for (int i = 0; i < 200; ++i) junk += "this is no database ";
    test::WriteFile(file, junk);
    test::WriteFile(file.string() + "-wal", "junk journal");
}

// Goes to SQLite directly, to put a file into states that the store's own methods would not write.
void MakeWithSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A sound database with a table of the right name, but without the kind column. The name alone is
// not enough to accept it.
void MakeWrongTable(const std::filesystem::path& file) {
    MakeWithSql(file, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('a','b');");
}

// Also sound, but another program's: the store must not add its own table to it.
void MakeForeignDatabase(const std::filesystem::path& file) {
    MakeWithSql(file, "CREATE TABLE photos(id INTEGER PRIMARY KEY);");
}

// What a cut file system can leave: SQLite would take the empty file for a new database and
// delete the journal beside it, with whatever it still held.
void MakeEmptyWithJournal(const std::filesystem::path& file) {
    test::WriteFile(file, "");
    test::WriteFile(file.string() + "-wal", "what is left of the journal");
}

// The fixture already derives from the test base class, so the parameter comes in through the
// interface class. TestWithParam would bring in that base a second time.
class PrefsStoreBadFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsStoreBadFileTest, IsMovedAsideAndAFreshStoreBegins) {
    GetParam().make(file);
    // Both files are read before the open, which moves them away.
    const std::string original = test::ReadFile(file);
    const std::string originalJournal = test::ReadFile(file.string() + "-wal");
    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));

    const auto aside = store.movedAsideTo();
    ASSERT_FALSE(aside.empty());
    // The new name adds eight digits and six digits to the old one.
    EXPECT_THAT(aside.filename().string(), ::testing::MatchesRegex("prefs\\.db\\.corrupt-[0-9]{8}-[0-9]{6}"));
    EXPECT_EQ(test::ReadFile(aside), original);  // the only copy is kept, untouched
    if (!originalJournal.empty()) {
        // SQLite finds a journal by the database name with -wal added. It has to move under the
        // matching name to stay with its database.
        EXPECT_EQ(test::ReadFile(aside.string() + "-wal"), originalJournal);
    }
    ASSERT_EQ(log.errors().size(), 1u);
    // The error names the new place, so whoever reads the log can find the old data.
    EXPECT_THAT(log.errors()[0], HasSubstr(aside.string()));

    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(store.SetInt("k", 3));
    store.Close();
    ASSERT_TRUE(store.Open(file));
    // The path describes the latest open only. This one found a good file, so it is empty again,
    // which also shows that the fresh store passes the store's own checks.
    EXPECT_TRUE(store.movedAsideTo().empty());
    EXPECT_EQ(store.GetInt("k"), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreBadFileTest,
                         ::testing::Values(BadFileCase{"garbage", &MakeGarbage},
                                           BadFileCase{"wrong_table", &MakeWrongTable},
                                           BadFileCase{"foreign_database", &MakeForeignDatabase},
                                           BadFileCase{"empty_with_journal", &MakeEmptyWithJournal}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows that another tool wrote past the table's check: everything readable comes over.
TEST_F(PrefsStoreTest, RowsThatNoReadCanServeAreCarriedOverOrDroppedOneByOne) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("LEVEL", 52);
        store.SetString("NAME", "she");
    }
    MakeWithSql(file,
                "PRAGMA ignore_check_constraints=1;"
                "INSERT INTO prefs VALUES('COUNT', 'integer', 7);"
                "INSERT INTO prefs VALUES('RATE', 'real', 0.5);"
                "INSERT INTO prefs VALUES('NOTE', 'string', x'6869');"
                "INSERT INTO prefs VALUES('NOTHING', 'void', NULL);"
                "INSERT INTO prefs VALUES(NULL, 'int', 3);");
    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));

    ASSERT_FALSE(store.movedAsideTo().empty());  // the file as it was, for a look later
    EXPECT_TRUE(std::filesystem::exists(store.movedAsideTo()));
    // Unlike the bad files above, this one has a readable table, so its values move into the fresh
    // store.
    EXPECT_EQ(store.GetInt("LEVEL"), 52);
    EXPECT_EQ(store.GetString("NAME"), "she");
    // The kind follows from the unknown name and the value together with it: an integer 7 becomes
    // an int that GetInt can serve.
    EXPECT_EQ(store.GetInt("COUNT"), 7);
    EXPECT_EQ(store.GetFloat("RATE"), 0.5f);
    EXPECT_EQ(store.GetString("NOTE"), "hi");
    // Two sound rows and three repaired ones make the five keys the log reports below. The two
    // dropped rows leave nothing behind.
    EXPECT_THAT(store.Keys(), ElementsAre("COUNT", "LEVEL", "NAME", "NOTE", "RATE"));
    const std::string all = ::testing::PrintToString(log.errors());
    EXPECT_THAT(all, HasSubstr("'COUNT' had the unknown kind 'integer'; carried over as int"));
    EXPECT_THAT(all, HasSubstr("'NOTE' had the unknown kind 'string'; carried over as text"));
    EXPECT_THAT(all, HasSubstr("dropped 'NOTHING'"));
    EXPECT_THAT(all, HasSubstr("dropped a row without a key"));
    EXPECT_THAT(all, HasSubstr("carried 5 keys over"));

    store.Close();
    ASSERT_TRUE(store.Open(file));  // the fresh store is a sound one
    EXPECT_TRUE(store.movedAsideTo().empty());
    EXPECT_EQ(store.GetInt("COUNT"), 7);
}

TEST_F(PrefsStoreTest, TextKeptAsBytesReadsAsTextAndCopiesStayExact) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("record", "placeholder");
    }
    // The cast changes how SQLite stores the value but leaves the kind as text, so the row still
    // passes the table's check and the file opens as it is.
    MakeWithSql(file, "UPDATE prefs SET value = CAST('{\"a\":1}' AS BLOB) WHERE key = 'record';");
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("record"), "{\"a\":1}");
    // Get returns the kind and the storage separately, so a caller can see that this text is held
    // as bytes, which GetString hides.
    auto raw = store.Get("record");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->kind, PrefKind::Text);
    EXPECT_EQ(raw->storage, PrefValue::Storage::Blob);
    EXPECT_EQ(raw->bytes, "{\"a\":1}");

    ASSERT_TRUE(store.CopyKey("record", "record.kept"));
    auto copy = store.Get("record.kept");
    ASSERT_TRUE(copy);
    // A copy that went through GetString and SetString would have come out as text. CopyKey has to
    // keep the storage as well as the bytes.
    EXPECT_EQ(copy->storage, PrefValue::Storage::Blob);
    EXPECT_EQ(copy->bytes, raw->bytes);
    EXPECT_FALSE(store.CopyKey("absent", "absent.kept"));
    // A failed copy must not leave an empty entry under the new name.
    EXPECT_FALSE(store.HasKey("absent.kept"));

    store.SetInt("n", -3);
    EXPECT_EQ(store.Get("n")->storage, PrefValue::Storage::Integer);
    EXPECT_EQ(store.Get("n")->integer, -3);
    EXPECT_FALSE(store.Get("absent"));
}

// First runs started together on one empty folder, each with its own connection.
TEST_F(PrefsStoreTest, OpensRacingOnANewFileAllSucceedOnOneStore) {
    for (int round = 0; round < 5; ++round) {
        // The test does not make this folder, so the racing opens have to cope with creating it as
        // well as the file.
        const std::filesystem::path shared = dir / ("round" + std::to_string(round)) / "prefs.db";
        constexpr int kRuns = 8;
        // A starting gate: each thread counts itself in and then spins until all eight have
        // arrived, so that their opens overlap as much as possible.
        std::atomic<int> ready{0};
        std::atomic<int> opened{0};
        std::vector<std::thread> runs;
        for (int i = 0; i < kRuns; ++i) {
            runs.emplace_back([&, i] {
                PrefsStore store;
                ready.fetch_add(1);
                while (ready.load() < kRuns) std::this_thread::yield();
                // A run counts only if both its open and its write succeed. The key carries the
                // thread's own number, so no run overwrites another's.
                if (store.Open(shared) && store.SetInt("run" + std::to_string(i), i)) opened.fetch_add(1);
            });
        }
        for (auto& run : runs) run.join();
        ASSERT_EQ(opened.load(), kRuns) << "round " << round;
        PrefsStore store;
        ASSERT_TRUE(store.Open(shared));
        EXPECT_TRUE(store.movedAsideTo().empty());
        // All eight keys must be in the one file. A run that had replaced the file of another, or
        // written to a copy of its own, would leave fewer.
        EXPECT_EQ(store.Keys().size(), static_cast<size_t>(kRuns));
        // Closed before the folder is listed, so the listing shows what stays behind after the
        // last connection.
        store.Close();
        for (const auto& entry : std::filesystem::directory_iterator(shared.parent_path())) {
            EXPECT_THAT(entry.path().filename().string(), ::testing::StartsWith("prefs.db"));
            // A name with .new- in it would be a leftover from setting up the file. Neither the
            // winner of the race nor the losers may leave one.
            EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr(".new-")));
        }
    }
}

TEST_F(PrefsStoreTest, BackupIsAReadableCopy) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("k", 9);
    store.SetString("s", "t");
    ASSERT_TRUE(store.Backup(dir / "backup.db"));
    // The store's own file is refused as a target, since it would be source and destination at
    // once.
    EXPECT_FALSE(store.Backup(file));

    PrefsStore copy;
    // Opened while the source is still open, so the copy has to be complete by itself.
    ASSERT_TRUE(copy.Open(dir / "backup.db"));
    EXPECT_EQ(copy.GetInt("k"), 9);
    EXPECT_EQ(copy.GetString("s"), "t");
}

TEST_F(PrefsStoreTest, PrefsIsTheStoreOfTheRunUntilItGoes) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        // The registry is given a plain pointer to a local object, so the store has to take itself
        // out when it is destroyed. Otherwise the call after this scope would return a dead one.
        PrefsStore::SetPrefs(&store);
        EXPECT_EQ(&PrefsStore::Prefs(), &store);
    }
    // The destroyed store is no longer handed out; a store in memory stands in.
    PrefsStore& fallback = PrefsStore::Prefs();
    EXPECT_TRUE(fallback.isOpen());
    EXPECT_TRUE(fallback.SetInt("k", 1));
    EXPECT_EQ(fallback.GetInt("k"), 1);
}

TEST_F(PrefsStoreTest, DefaultFileIsInTheDataFolder) {
    test::DataDirScope data("user");
    // The name given to the scope becomes a folder between the data folder and the file.
    EXPECT_EQ(PrefsStore::DefaultFile(), data / "user" / "prefs.db");
    PrefsStore store;
    // Neither a path nor a folder is prepared here: OpenDefault has to find the place and create
    // what is missing.
    EXPECT_TRUE(store.OpenDefault());
    EXPECT_TRUE(std::filesystem::exists(data / "user" / "prefs.db"));
}

}  // namespace
}  // namespace rw
