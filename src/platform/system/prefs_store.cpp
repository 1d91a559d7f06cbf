/*
 * Keeps typed values by key in an SQLite table, each row with the kind it was written as. Open
 * makes the file if there is none and has TryOpen check it; a file that is not a sound store is
 * moved aside, a new one started and the readable rows carried over. Getters and setters then
 * share TryOpen's prepared statements under one mutex. A getter gives its default when the store
 * is closed, the key missing or the kind different; a setter that cannot write returns false.
 * Prefs hands out the run's store or one in memory.
 */
#include "platform/system/prefs_store.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ctime>
#include <functional>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/system/paths.h"

namespace rw {
namespace {

// value has no declared type, so SQLite converts nothing: an integer stays an integer and text
// stays text. SchemaMatches compares names, types and key flags with this layout, so a change here
// must be made there too, and files of the old layout are then moved aside.
#define RW_PREFS_TABLE \
    "prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','text')), value)"
constexpr const char* kCreateTable = "CREATE TABLE " RW_PREFS_TABLE;
constexpr const char* kCreateTableIfMissing = "CREATE TABLE IF NOT EXISTS " RW_PREFS_TABLE;
#undef RW_PREFS_TABLE

// These words also stand in the table's CHECK, in TryOpen's search for odd rows and in
// KindFromText, and all of them must agree.
const char* KindText(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::Text: return "text";
    }
    return "text";
}

std::optional<PrefKind> KindFromText(std::string_view k) {
    if (k == "int") return PrefKind::Int;
    if (k == "float") return PrefKind::Float;
    if (k == "text") return PrefKind::Text;
    return std::nullopt;
}

std::optional<PrefKind> KindFromText(const unsigned char* text) {
    if (!text) return std::nullopt;
    return KindFromText(std::string_view(reinterpret_cast<const char*>(text)));
}

std::atomic<PrefsStore*> gPrefs{nullptr};
std::atomic<PrefsStore*> gFallback{nullptr};  // once made

// Why an open failed: the file is not a store of ours (move it aside), or the machine refused
// (leave the file alone).
enum class OpenResult { Ok, NotAStore, Failed };

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    // Eight digits, a dash and six digits, so names sort by time. It counts in whole seconds,
    // which is why MoveAside adds a number when two fall together.
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing. When the check
    // itself fails, the answer is no.
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    // Appends to the file name itself: prefs.db becomes prefs.db-wal. The / operator would start a
    // new path component.
    out += suffix;
    return out;
}

// Why a file that exists cannot be a store before SQLite looks at it: empty (a store is never
// empty, and SQLite would take it for a new database and delete a journal beside it), or not
// starting with SQLite's header. Empty text when it may be one.
std::string NotADatabase(const std::filesystem::path& p) {
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) == 0 && !ec) return "empty file";
    std::ifstream in(p, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    // The header is the 15 characters plus the zero byte that ends the literal, 16 in all; a
    // shorter file fails on gcount.
    if (in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0) return "";
    return "file is not a database";
}

constexpr int kBusyTimeoutMs = 5000;

// One row read out of a store that is being replaced.
struct SalvagedRow {
    // May be absent: SQLite allows NULL in a TEXT PRIMARY KEY that is not declared NOT NULL.
    std::optional<std::string> key;
    std::optional<std::string> kind;  // as stored, which may be none of ours
    PrefValue value;
};

PrefValue::Storage StorageOf(int type) {
    switch (type) {
        case SQLITE_INTEGER: return PrefValue::Storage::Integer;
        case SQLITE_FLOAT: return PrefValue::Storage::Real;
        case SQLITE_TEXT: return PrefValue::Storage::Text;
        case SQLITE_BLOB: return PrefValue::Storage::Blob;
        default: return PrefValue::Storage::Null;
    }
}

std::optional<std::string> ColumnText(sqlite3_stmt* s, int i) {
    // The type is asked first, as reading the text may convert the value. The length comes last,
    // for the converted text, and it lets zero bytes inside the text survive.
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
}

// Follows the storage class SQLite reports and not the row's kind, since the two can differ. The
// kind field is left to the caller.
PrefValue ColumnValue(sqlite3_stmt* s, int i) {
    PrefValue v;
    v.storage = StorageOf(sqlite3_column_type(s, i));
    switch (v.storage) {
        case PrefValue::Storage::Integer: v.integer = sqlite3_column_int64(s, i); break;
        case PrefValue::Storage::Real: v.real = sqlite3_column_double(s, i); break;
        case PrefValue::Storage::Text: v.bytes = ColumnText(s, i).value_or(""); break;
        case PrefValue::Storage::Blob: {
            auto data = static_cast<const char*>(sqlite3_column_blob(s, i));
            v.bytes.assign(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
            break;
        }
        case PrefValue::Storage::Null: break;
    }
    return v;
}

// SQLITE_STATIC means SQLite keeps the pointer and copies nothing, so v must live until the
// statement has run and its bindings are cleared.
int BindValue(sqlite3_stmt* s, int i, const PrefValue& v) {
    switch (v.storage) {
        case PrefValue::Storage::Integer: return sqlite3_bind_int64(s, i, v.integer);
        case PrefValue::Storage::Real: return sqlite3_bind_double(s, i, v.real);
        case PrefValue::Storage::Text:
            return sqlite3_bind_text(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        case PrefValue::Storage::Blob:
            return sqlite3_bind_blob(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        case PrefValue::Storage::Null: return sqlite3_bind_null(s, i);
    }
    return SQLITE_OK;
}

}  // namespace

// The state here is guarded by mutex, which Read and Write take themselves; the other methods that
// use db expect the caller to hold it. The connection is opened without SQLite's own locking, so
// this mutex alone keeps two threads off it.
struct PrefsStore::Impl {
    mutable std::mutex mutex;
    sqlite3* db = nullptr;
    std::filesystem::path file;
    std::filesystem::path movedAside;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* copy = nullptr;
    // Rows read out of the file that the last TryOpen refused, for the fresh store.
    std::vector<SalvagedRow> salvage;
    std::string salvageProblem;

    // SQLite keeps just the latest error, so this must be read before another call on the
    // connection replaces it and before CloseDb.
    std::string ErrorText() const { return db ? sqlite3_errmsg(db) : "no store open"; }

    void CloseDb() {
        // Statements go before the connection. Finalizing null does nothing, so this also cleans
        // up after a TryOpen that stopped halfway, and a second call is harmless.
        for (sqlite3_stmt** s : {&get, &upsert, &remove, &removeAll, &keys, &copy}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    static bool IsNotAStore(int code) {
        // Extended codes carry the basic one in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
        // & 0xFF is 11, SQLITE_CORRUPT. Others, such as busy or an I/O error, say nothing about
        // the content, so the file stays where it is.
        code &= 0xFF;
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
    }

    // Runs sql and gives its first column of the first row (or "" without rows).
    int Query(const char* sql, std::string* first) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt);
        if (first) first->clear();
        if (rc == SQLITE_ROW && first) {
            if (auto text = sqlite3_column_text(stmt, 0)) *first = reinterpret_cast<const char*>(text);
        }
        int done = sqlite3_finalize(stmt);
        // A row or a normal end passes on what finalize reports; an error from the step is
        // returned itself.
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? done : rc;
    }

    // Every row of the answer's first column.
    int QueryAll(const char* sql, std::vector<std::string>& rows) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rows.clear();
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) rows.push_back(ColumnText(stmt, 0).value_or(""));
        int done = sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? done : rc;
    }

    // Reads what rows it can out of a damaged table, up to the first page it cannot read.
    void ReadForSalvage() {
        salvage.clear();
        salvageProblem.clear();
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                SalvagedRow row{ColumnText(stmt, 0), ColumnText(stmt, 1), ColumnValue(stmt, 2)};
                salvage.push_back(std::move(row));
            }
        }
        // SQLITE_DONE comes only after the last row. Another code, a failed prepare included,
        // keeps the rows read so far and notes why the rest is missing.
        if (rc != SQLITE_DONE) salvageProblem = ErrorText();
        sqlite3_finalize(stmt);
    }

    // Our table exactly: key TEXT primary key, kind TEXT NOT NULL, value; nothing else needed.
    bool SchemaMatches(std::string& reason) {
        sqlite3_stmt* stmt = nullptr;
        // notnull is a keyword in SQLite, hence the quotes. pk is the column's place in the
        // primary key counted from 1, or 0 outside it.
        if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')",
                               -1, &stmt, nullptr) != SQLITE_OK) {
            reason = ErrorText();
            return false;
        }
        struct Column { std::string name, type; int notNull, pk; };
        std::vector<Column> columns;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int i) {
                auto t = sqlite3_column_text(stmt, i);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            columns.push_back({text(0), text(1), sqlite3_column_int(stmt, 2), sqlite3_column_int(stmt, 3)});
        }
        sqlite3_finalize(stmt);
        // Order and number count, so a fourth column is refused. The type of value and the CHECK
        // are not compared; rows that a missing CHECK let in are found in TryOpen.
        bool ok = columns.size() == 3 &&
                  columns[0].name == "key" && columns[0].type == "TEXT" && columns[0].pk == 1 &&
                  columns[1].name == "kind" && columns[1].type == "TEXT" && columns[1].notNull == 1 &&
                  columns[1].pk == 0 && columns[2].name == "value" && columns[2].pk == 0;
        if (!ok) reason = "table prefs has another layout";
        return ok;
    }

    // Checks first and changes later: the journal mode and the table are touched only after
    // content, layout and rows have passed. A result other than Ok leaves db closed. NotAStore
    // tells Open to move the file aside, perhaps with rows in salvage; Failed tells it to leave
    // the file in place. The caller holds the mutex and has closed the previous connection.
    OpenResult TryOpen(const std::filesystem::path& path, bool inMemory, std::string& reason) {
        salvage.clear();
        salvageProblem.clear();
        // A file that does not even start like a database is left to no one but us: SQLite
        // would otherwise be free to touch it (and its -wal) while finding out.
        if (!inMemory && !(reason = NotADatabase(path)).empty()) return OpenResult::NotAStore;
        // Files are made by CreateStoreFile only, whole; never here.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (inMemory ? SQLITE_OPEN_CREATE : 0);
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            reason = ErrorText();
            CloseDb();
            return OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        // Another run on the same folder may be writing: wait for it rather than fail.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file is known to be ours, closing must not fold its journal into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        auto fail = [&](int code) {
            reason = ErrorText();
            CloseDb();
            return IsNotAStore(code) ? OpenResult::NotAStore : OpenResult::Failed;
        };
        std::vector<std::string> problems;
        // A sound file answers with the single row "ok"; otherwise the rows name problems. The
        // first is kept and acted on further down, once it is known whether there is a prefs table
        // to read from.
        if ((rc = QueryAll("PRAGMA quick_check", problems)) != SQLITE_OK) return fail(rc);
        std::string damage;
        if (problems.size() != 1 || problems[0] != "ok") damage = problems.empty() ? "?" : problems[0];

        std::string hasTable, objects, answer;
        if ((rc = Query("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='prefs'", &hasTable)) !=
            SQLITE_OK) {
            return fail(rc);
        }
        if ((rc = Query("SELECT count(*) FROM sqlite_master", &objects)) != SQLITE_OK) return fail(rc);
        // A file with no objects at all is taken as a store still to be filled; one with other
        // tables, views or indexes but no prefs belongs to something else and is refused.
        const bool fresh = hasTable != "1";
        if (!fresh) {
            if (!SchemaMatches(reason)) {
                CloseDb();
                return OpenResult::NotAStore;
            }
        } else if (objects != "0") {
            reason = "no prefs table";
            CloseDb();
            return OpenResult::NotAStore;
        }
        if (!fresh && damage.empty()) {
            // A table made without our check, or rows written past it, can hold rows that no
            // read can serve: treat them as damage, so they are carried over where they can be.
            std::string odd;
            if ((rc = Query("SELECT count(*) FROM prefs WHERE key IS NULL OR kind IS NULL OR "
                            "kind NOT IN ('int','float','text')",
                            &odd)) != SQLITE_OK) {
                return fail(rc);
            }
            if (odd != "0") damage = odd + " rows of no key or of an unknown kind";
        }
        if (!damage.empty()) {
            reason = "damaged: " + damage;
            // Before CloseDb, as it reads through this connection. Open takes the rows over from
            // salvage.
            if (!fresh) ReadForSalvage();
            CloseDb();
            return OpenResult::NotAStore;
        }

        // Ours (or empty): now it may be changed.
        if (!inMemory) {
            if ((rc = Query("PRAGMA journal_mode=WAL", &answer)) != SQLITE_OK) return fail(rc);
            if (answer != "wal") {
                Log::Warning("prefs: " + path.string() + " cannot use a WAL journal (" + answer + ")");
            }
        }
        if ((rc = Query("PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(rc);
        // Needed for a store in memory and for a file with a valid header but no tables; files
        // from CreateStoreFile have the table already.
        if (fresh && (rc = CreateTable()) != SQLITE_OK) return fail(rc);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        // The numbers fix what the callers bind: in upsert 1 is the key, 2 the kind and 3 the
        // value; in copy 1 is the source and 2 the target. Both overwrite the kind together with
        // the value, so a key can change kind.
        struct { sqlite3_stmt** stmt; const char* sql; } statements[] = {
            {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&upsert,
             "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&removeAll, "DELETE FROM prefs"},
            {&keys, "SELECT key FROM prefs ORDER BY key"},
            {&copy,
             "INSERT INTO prefs(key, kind, value) SELECT ?2, kind, value FROM prefs WHERE key = ?1 "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        };
        // Each goes straight into its member, so when one fails CloseDb finalizes those before it.
        for (auto& s : statements) {
            if ((rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr)) != SQLITE_OK) {
                return fail(rc);
            }
        }
        return OpenResult::Ok;
    }

    // The table, unless another connection made it first: the check and the creation are one
    // transaction. (SQLite keeps the text without the IF NOT EXISTS.)
    int CreateTable() {
        // IMMEDIATE takes the write lock at once, so no other connection can create the table
        // between the check and the commit.
        int rc = Query("BEGIN IMMEDIATE", nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = Query(kCreateTableIfMissing, nullptr);
        if (rc == SQLITE_OK) return Query("COMMIT", nullptr);
        Query("ROLLBACK", nullptr);
        return rc;
    }

    // A new store file, built beside under a name of its own and put in place only where no
    // file is yet, so a run starting at the same time never sees it half made.
    bool CreateStoreFile(const std::filesystem::path& path, std::string& reason) {
        const std::filesystem::path temp = UniqueSiblingPath(path, "new");
        sqlite3* made = nullptr;
        int rc = sqlite3_open_v2(temp.c_str(), &made,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The table first, through the rollback journal, so it is in the main file; then the
        // journal mode, which is kept in the file's header.
        if (rc == SQLITE_OK) rc = sqlite3_exec(made, kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(made, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) reason = made ? sqlite3_errmsg(made) : "out of memory";
        // Plain close, unlike close_v2, reports a connection it cannot close. Closing the last
        // connection also folds the journal into the file, which has to happen before the
        // leftovers are removed and the file is moved.
        if (sqlite3_close(made) != SQLITE_OK && rc == SQLITE_OK) {
            rc = SQLITE_ERROR;
            reason = "cannot close " + temp.string();
        }
        std::error_code ec;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(WithSuffix(temp, suffix), ec);
        if (rc != SQLITE_OK) {
            std::filesystem::remove(temp, ec);
            return false;
        }
        // Only Failed is an error: when another run's file got there first, TryOpen goes on with
        // that one.
        if (MoveIntoPlaceIfAbsent(temp, path) == CreateResult::Failed) {
            reason = "cannot create the file";
            return false;
        }
        return true;
    }

    // Writes the rows read out of the store that was moved aside into the fresh one; a row of
    // an unknown kind takes the kind of its value. Logs every row it drops or changes.
    void CarryOver(std::vector<SalvagedRow> rows, const std::filesystem::path& from) {
        int kept = 0;
        // One transaction for all rows, so a stop halfway leaves none of them in the fresh store,
        // and there is one commit instead of one per row.
        if (Query("BEGIN IMMEDIATE", nullptr) != SQLITE_OK) {
            Log::Error("prefs: cannot carry the rows of " + from.string() + " over: " + ErrorText());
            return;
        }
        for (SalvagedRow& row : rows) {
            if (!row.key) {
                Log::Error("prefs: dropped a row without a key from " + from.string());
                continue;
            }
            const std::string& key = *row.key;
            std::optional<PrefKind> kind = row.kind ? KindFromText(std::string_view(*row.kind)) : std::nullopt;
            if (!kind) {
                const std::string was = row.kind ? "the unknown kind '" + *row.kind + "'" : "no kind";
                // A kind 'bool' with the integer 1 becomes int, with 0.5 float, with text or a
                // blob text. NULL says nothing about the kind, so that row is dropped.
                switch (row.value.storage) {
                    case PrefValue::Storage::Integer: kind = PrefKind::Int; break;
                    case PrefValue::Storage::Real: kind = PrefKind::Float; break;
                    case PrefValue::Storage::Text:
                    case PrefValue::Storage::Blob: kind = PrefKind::Text; break;
                    case PrefValue::Storage::Null: break;
                }
                if (!kind) {
                    Log::Error("prefs: dropped '" + key + "' from " + from.string() + ": " + was + " and no value");
                    continue;
                }
                Log::Error("prefs: '" + key + "' had " + was + "; carried over as " + KindText(*kind));
            }
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, KindText(*kind), -1, SQLITE_STATIC);
            BindValue(upsert, 3, row.value);
            // A row that cannot be written is logged by RunWrite and skipped, and the loop goes
            // on. Of two rows with the same key, the later one stays.
            if (RunWrite(upsert, key, "carry over")) ++kept;
        }
        if (Query("COMMIT", nullptr) != SQLITE_OK) {
            Log::Error("prefs: cannot carry the rows of " + from.string() + " over: " + ErrorText());
            Query("ROLLBACK", nullptr);
            return;
        }
        if (kept > 0) Log::Error("prefs: carried " + std::to_string(kept) + " keys over from " + from.string());
    }

    // Renames the file and its journal files out of the way; false when any stays in place.
    bool MoveAside(const std::filesystem::path& path) {
        std::filesystem::path target = WithSuffix(path, ".corrupt-" + Timestamp());
        // Repeats until the name is free, with -2, then -3 and so on, so that rename does not
        // replace an earlier file.
        for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n) {
            target = WithSuffix(path, ".corrupt-" + Timestamp() + "-" + std::to_string(n));
        }
        // The journal files take the new name with the same suffix, so SQLite still finds them
        // with the moved file. Left behind, a -wal would lie beside the fresh store.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path from = WithSuffix(path, suffix);
            if (!Exists(from)) continue;
            std::error_code ec;
            std::filesystem::rename(from, WithSuffix(target, suffix), ec);
            if (ec) {
                Log::Error("prefs: cannot move " + from.string() + " aside: " + ec.message());
                return false;
            }
        }
        movedAside = target;
        return true;
    }

    // Steps a write statement; every write commits on its own.
    bool RunWrite(sqlite3_stmt* stmt, std::string_view key, const char* what) {
        int rc = sqlite3_step(stmt);
        // Reset makes the statement ready for the next call and keeps the step's error for
        // ErrorText. Bindings are cleared because they point into the caller's memory, which may
        // be gone afterwards.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            Log::Error("prefs: cannot " + std::string(what) + " '" + std::string(key) + "': " + ErrorText());
            return false;
        }
        return true;
    }

    // bindValue fills parameter 3; key and kind are bound here. It runs under the lock, so it must
    // not call the store.
    bool Write(std::string_view key, PrefKind kind, const std::function<int(sqlite3_stmt*)>& bindValue) {
        std::lock_guard lock(mutex);
        if (!db) {
            Log::Error("prefs: cannot write '" + std::string(key) + "': no store open");
            return false;
        }
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, KindText(kind), -1, SQLITE_STATIC);
        bindValue(upsert);
        return RunWrite(upsert, key, "write");
    }

    // Calls read with the row's value when the key holds a value of kind (of any kind without).
    template <class F>
    bool Read(std::string_view key, std::optional<PrefKind> kind, F&& read) const {
        std::lock_guard lock(mutex);
        if (!db) return false;
        sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(get);
        bool found = false;
        if (rc == SQLITE_ROW) {
            // Another kind counts as not found and read is not called. read runs under the lock
            // with the row still current, so it must copy what it needs and not call the store.
            if (!kind || KindFromText(sqlite3_column_text(get, 0)) == kind) found = read(get);
        } else if (rc != SQLITE_DONE) {
            Log::Error("prefs: cannot read '" + std::string(key) + "': " + ErrorText());
        }
        // Until it is reset the statement keeps its read transaction open. The text pointers seen
        // by read are no longer valid after this.
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
        return found;
    }
};

PrefsStore::PrefsStore() : impl_(std::make_unique<Impl>()) {}

PrefsStore::~PrefsStore() {
    // Clears gPrefs only if it still points to this store; one set later stays. A local copy is
    // passed because a failed exchange writes the current value into it.
    PrefsStore* self = this;
    gPrefs.compare_exchange_strong(self, nullptr);
    Close();
}

bool PrefsStore::Open(const std::filesystem::path& path) {
    // Close takes the mutex itself, and std::mutex is not recursive, so it must come before the
    // lock.
    Close();
    std::lock_guard lock(impl_->mutex);
    impl_->movedAside.clear();
    impl_->file = path;
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::string reason;
    auto open = [&] {
        OpenResult r = OpenResult::Failed;
        // Another run may move a bad file aside between the two steps: then make one again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!Exists(path) && !impl_->CreateStoreFile(path, reason)) return OpenResult::Failed;
            r = impl_->TryOpen(path, false, reason);
            // Tries again only when the open failed and the file has vanished meanwhile; other
            // results end the loop at once.
            if (r != OpenResult::Failed || Exists(path)) break;
        }
        return r;
    };
    OpenResult result = open();
    if (result == OpenResult::NotAStore) {
        // Moved out now, because the second open clears salvage.
        std::vector<SalvagedRow> rows = std::move(impl_->salvage);
        const std::string unread = impl_->salvageProblem;
        if (!impl_->MoveAside(path)) {
            Log::Error("prefs: " + path.string() + " is not a readable store (" + reason +
                       ") and could not be moved aside; nothing will be saved");
            return false;
        }
        const std::filesystem::path aside = impl_->movedAside;
        Log::Error("prefs: " + path.string() + " is not a readable store (" + reason + "); moved to " +
                   aside.string() + " and started a fresh store");
        if (!unread.empty()) Log::Error("prefs: the rest of " + aside.string() + " cannot be read: " + unread);
        // The path is free now, so this makes and opens an empty store. A second NotAStore is not
        // handled again but ends as an error below.
        result = open();
        if (result == OpenResult::Ok && !rows.empty()) impl_->CarryOver(std::move(rows), aside);
    }
    if (result != OpenResult::Ok) {
        Log::Error("prefs: cannot open " + path.string() + ": " + reason + "; nothing will be saved");
        return false;
    }
    return true;
}

bool PrefsStore::OpenDefault() { return Open(DefaultFile()); }

// TryOpen finds no tables here and creates prefs by the same route as for an empty database. The
// values are gone with Close.
bool PrefsStore::OpenInMemory() {
    Close();
    std::lock_guard lock(impl_->mutex);
    impl_->movedAside.clear();
    impl_->file = ":memory:";
    std::string reason;
    if (impl_->TryOpen(":memory:", true, reason) != OpenResult::Ok) {
        Log::Error("prefs: cannot open a store in memory: " + reason);
        return false;
    }
    return true;
}

void PrefsStore::Close() {
    std::lock_guard lock(impl_->mutex);
    impl_->CloseDb();
}

bool PrefsStore::isOpen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->db != nullptr;
}

std::filesystem::path PrefsStore::file() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->file;
}

std::filesystem::path PrefsStore::movedAsideTo() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->movedAside;
}

std::filesystem::path PrefsStore::DefaultFile() { return Paths::DataDir() / "prefs.db"; }

PrefsStore& PrefsStore::Prefs() {
    // Read on each call, so a store set later takes over from the fallback, whose values are not
    // copied to it. The static below is initialised once even with several threads.
    if (PrefsStore* store = gPrefs.load()) return *store;
    static PrefsStore* fallback = [] {
        Log::Warning("prefs: no store was set for this run; values are kept in memory only");
        auto* store = new PrefsStore();  // lives for the process, like the run's store
        store->OpenInMemory();
        gFallback.store(store);
        return store;
    }();
    return *fallback;
}

// Takes no ownership; null brings the fallback back.
void PrefsStore::SetPrefs(PrefsStore* store) { gPrefs.store(store); }

void PrefsStore::ResetPrefs() {
    gPrefs.store(nullptr);
    // Emptied and not deleted, since Prefs keeps the pointer in a static and earlier callers may
    // hold the reference.
    if (PrefsStore* fallback = gFallback.load()) fallback->DeleteAll();
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    int out = defaultValue;
    impl_->Read(key, PrefKind::Int, [&](sqlite3_stmt* s) {
        // Checked besides the kind, as a carried over row may hold text under kind int. 3000000000
        // is past INT32_MAX, 2147483647, so it gives the default instead of a cut-off number.
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return false;
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    });
    return out;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    float out = defaultValue;
    impl_->Read(key, PrefKind::Float, [&](sqlite3_stmt* s) {
        int type = sqlite3_column_type(s, 1);
        // A whole number stored as an integer is accepted as well, because the column converts
        // nothing.
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
        out = static_cast<float>(sqlite3_column_double(s, 1));
        return true;
    });
    return out;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string out(defaultValue);
    impl_->Read(key, PrefKind::Text, [&](sqlite3_stmt* s) {
        const int type = sqlite3_column_type(s, 1);
        // Blobs are read as text too, as CarryOver gives a blob of unknown kind the kind text.
        if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
        out = ColumnValue(s, 1).bytes;
        return true;
    });
    return out;
}

std::optional<PrefValue> PrefsStore::Get(std::string_view key) const {
    std::optional<PrefValue> out;
    impl_->Read(key, std::nullopt, [&](sqlite3_stmt* s) {
        // Read was asked for any kind, so an unknown one is turned away here.
        auto kind = KindFromText(sqlite3_column_text(s, 0));
        if (!kind) return false;
        out = ColumnValue(s, 1);
        out->kind = *kind;
        return true;
    });
    return out;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return impl_->Write(key, PrefKind::Int, [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite would keep NaN as NULL and the value would read back as the default.
        Log::Error("prefs: cannot write '" + std::string(key) + "': the value is not a number");
        return false;
    }
    return impl_->Write(key, PrefKind::Float, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    // The text is not copied: Write runs the statement and clears the bindings before value can go
    // away.
    return impl_->Write(key, PrefKind::Text, [&](sqlite3_stmt* s) {
        // An empty view may have no data pointer; SQLite would bind NULL for it.
        return sqlite3_bind_text(s, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                                 SQLITE_STATIC);
    });
}

// True for a row with a known kind, even where a getter still gives its default because the value
// does not fit that kind.
bool PrefsStore::HasKey(std::string_view key) const { return KindOf(key).has_value(); }

std::optional<PrefKind> PrefsStore::KindOf(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return std::nullopt;
    sqlite3_stmt* get = impl_->get;
    sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<PrefKind> kind;
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) {
        kind = KindFromText(sqlite3_column_text(get, 0));
    } else if (rc != SQLITE_DONE) {
        Log::Error("prefs: cannot read '" + std::string(key) + "': " + impl_->ErrorText());
    }
    sqlite3_reset(get);
    sqlite3_clear_bindings(get);
    return kind;
}

bool PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) {
        Log::Error("prefs: cannot delete '" + std::string(key) + "': no store open");
        return false;
    }
    sqlite3_bind_text(impl_->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // A key that is not there also gives true: the DELETE succeeds with no rows.
    return impl_->RunWrite(impl_->remove, key, "delete");
}

bool PrefsStore::CopyKey(std::string_view from, std::string_view to) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) {
        Log::Error("prefs: cannot copy '" + std::string(from) + "': no store open");
        return false;
    }
    sqlite3_bind_text(impl_->copy, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(impl_->copy, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
    // With no source row the SELECT is empty and the step still succeeds, so the count of changed
    // rows is what tells. It must be read before another write and under the same lock.
    return impl_->RunWrite(impl_->copy, from, "copy") && sqlite3_changes(impl_->db) > 0;
}

bool PrefsStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) {
        Log::Error("prefs: cannot delete all keys: no store open");
        return false;
    }
    return impl_->RunWrite(impl_->removeAll, "*", "delete");
}

std::vector<std::string> PrefsStore::Keys() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> keys;
    if (!impl_->db) return keys;
    sqlite3_stmt* s = impl_->keys;
    int rc;
    // Keys come in byte order, so "B" is before "a". After an error the list holds what was read
    // until then.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    if (rc != SQLITE_DONE) Log::Error("prefs: cannot list keys: " + impl_->ErrorText());
    sqlite3_reset(s);
    return keys;
}

bool PrefsStore::Backup(const std::filesystem::path& destination) const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) {
        Log::Error("prefs: cannot back up: no store open");
        return false;
    }
    std::error_code ec;
    // A destination that does not exist yet sets ec and gives false, and the backup goes on to
    // create it.
    if (std::filesystem::equivalent(destination, impl_->file, ec)) {
        Log::Error("prefs: cannot back up a store onto itself");
        return false;
    }
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(destination.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // Copies through the open connection, so changes that are still in the -wal file are
        // included; a copy of the main file alone would miss them. An existing database at the
        // destination is overwritten.
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", impl_->db, "main");
        if (backup) {
            // -1 copies all pages in one step, with the mutex held, so this store cannot write
            // meanwhile. SQLITE_DONE is the success code here and is turned into SQLITE_OK.
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    // The text is copied here because it belongs to the connection that is closed next.
    std::string error = target ? sqlite3_errmsg(target) : "out of memory";
    if (rc != SQLITE_OK) error = sqlite3_errstr(rc) + std::string(": ") + error;
    sqlite3_close_v2(target);
    if (rc != SQLITE_OK) {
        Log::Error("prefs: cannot back up to " + destination.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace rw
