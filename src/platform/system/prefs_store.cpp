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

#include "platform/engine/log.h"
#include "platform/system/paths.h"

namespace rw {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK(kind IN ('int','float','text')), value)";

const char* KindText(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::Text: return "text";
    }
    return "text";
}

std::optional<PrefKind> KindFromText(const unsigned char* text) {
    if (!text) return std::nullopt;
    std::string_view k(reinterpret_cast<const char*>(text));
    if (k == "int") return PrefKind::Int;
    if (k == "float") return PrefKind::Float;
    if (k == "text") return PrefKind::Text;
    return std::nullopt;
}

std::atomic<PrefsStore*> gPrefs{nullptr};

// Why an open failed: the file is not a store of ours (move it aside), or the machine refused
// (leave the file alone).
enum class OpenResult { Ok, NotAStore, Failed };

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// Missing, empty, or starting with SQLite's header.
bool LooksLikeDatabase(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::exists(p, ec) || std::filesystem::file_size(p, ec) == 0) return true;
    std::ifstream in(p, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

}  // namespace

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

    std::string ErrorText() const { return db ? sqlite3_errmsg(db) : "no store open"; }

    void CloseDb() {
        for (sqlite3_stmt** s : {&get, &upsert, &remove, &removeAll, &keys}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    static bool IsNotAStore(int code) {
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
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? done : rc;
    }

    // Our table exactly: key TEXT primary key, kind TEXT NOT NULL, value; nothing else needed.
    bool SchemaMatches(std::string& reason) {
        sqlite3_stmt* stmt = nullptr;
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
        bool ok = columns.size() == 3 &&
                  columns[0].name == "key" && columns[0].type == "TEXT" && columns[0].pk == 1 &&
                  columns[1].name == "kind" && columns[1].type == "TEXT" && columns[1].notNull == 1 &&
                  columns[1].pk == 0 && columns[2].name == "value" && columns[2].pk == 0;
        if (!ok) reason = "table prefs has another layout";
        return ok;
    }

    OpenResult TryOpen(const std::filesystem::path& path, bool inMemory, std::string& reason) {
        // A file that does not even start like a database is left to no one but us: SQLite
        // would otherwise be free to touch it (and its -wal) while finding out.
        if (!inMemory && !LooksLikeDatabase(path)) {
            reason = "file is not a database";
            return OpenResult::NotAStore;
        }
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            reason = ErrorText();
            CloseDb();
            return OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // Until the file is known to be ours, closing must not fold its journal into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        auto fail = [&](int code) {
            reason = ErrorText();
            CloseDb();
            return IsNotAStore(code) ? OpenResult::NotAStore : OpenResult::Failed;
        };
        std::string answer;
        if ((rc = Query("PRAGMA quick_check", &answer)) != SQLITE_OK) return fail(rc);
        if (answer != "ok") {
            reason = "damaged: " + answer;
            CloseDb();
            return OpenResult::NotAStore;
        }

        std::string hasTable, objects;
        if ((rc = Query("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='prefs'", &hasTable)) !=
            SQLITE_OK) {
            return fail(rc);
        }
        if ((rc = Query("SELECT count(*) FROM sqlite_master", &objects)) != SQLITE_OK) return fail(rc);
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

        // Ours (or empty): now it may be changed.
        if (!inMemory) {
            if ((rc = Query("PRAGMA journal_mode=WAL", &answer)) != SQLITE_OK) return fail(rc);
            if (answer != "wal") {
                Log::Warning("prefs: " + path.string() + " cannot use a WAL journal (" + answer + ")");
            }
        }
        if ((rc = Query("PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(rc);
        if (fresh && (rc = Query(kCreateTable, nullptr)) != SQLITE_OK) return fail(rc);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        struct { sqlite3_stmt** stmt; const char* sql; } statements[] = {
            {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&upsert,
             "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&removeAll, "DELETE FROM prefs"},
            {&keys, "SELECT key FROM prefs ORDER BY key"},
        };
        for (auto& s : statements) {
            if ((rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr)) != SQLITE_OK) {
                return fail(rc);
            }
        }
        return OpenResult::Ok;
    }

    // Renames the file and its journal files out of the way; false when any stays in place.
    bool MoveAside(const std::filesystem::path& path) {
        std::filesystem::path target = WithSuffix(path, ".corrupt-" + Timestamp());
        for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n) {
            target = WithSuffix(path, ".corrupt-" + Timestamp() + "-" + std::to_string(n));
        }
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
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            Log::Error("prefs: cannot " + std::string(what) + " '" + std::string(key) + "': " + ErrorText());
            return false;
        }
        return true;
    }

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

    // Calls read with the row's value when the key holds a value of kind.
    template <class F>
    bool Read(std::string_view key, PrefKind kind, F&& read) const {
        std::lock_guard lock(mutex);
        if (!db) return false;
        sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(get);
        bool found = false;
        if (rc == SQLITE_ROW) {
            if (KindFromText(sqlite3_column_text(get, 0)) == kind) found = read(get);
        } else if (rc != SQLITE_DONE) {
            Log::Error("prefs: cannot read '" + std::string(key) + "': " + ErrorText());
        }
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
        return found;
    }
};

PrefsStore::PrefsStore() : impl_(std::make_unique<Impl>()) {}

PrefsStore::~PrefsStore() {
    PrefsStore* self = this;
    gPrefs.compare_exchange_strong(self, nullptr);
    Close();
}

bool PrefsStore::Open(const std::filesystem::path& path) {
    Close();
    std::lock_guard lock(impl_->mutex);
    impl_->movedAside.clear();
    impl_->file = path;
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::string reason;
    OpenResult result = impl_->TryOpen(path, false, reason);
    if (result == OpenResult::NotAStore) {
        if (!impl_->MoveAside(path)) {
            Log::Error("prefs: " + path.string() + " is not a readable store (" + reason +
                       ") and could not be moved aside; nothing will be saved");
            return false;
        }
        Log::Error("prefs: " + path.string() + " is not a readable store (" + reason + "); moved to " +
                   impl_->movedAside.string() + " and started a fresh store");
        result = impl_->TryOpen(path, false, reason);
    }
    if (result != OpenResult::Ok) {
        Log::Error("prefs: cannot open " + path.string() + ": " + reason + "; nothing will be saved");
        return false;
    }
    return true;
}

bool PrefsStore::OpenDefault() { return Open(DefaultFile()); }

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
    if (PrefsStore* store = gPrefs.load()) return *store;
    static PrefsStore* fallback = [] {
        Log::Warning("prefs: no store was set for this run; values are kept in memory only");
        auto* store = new PrefsStore();  // lives for the process, like the run's store
        store->OpenInMemory();
        return store;
    }();
    return *fallback;
}

void PrefsStore::SetPrefs(PrefsStore* store) { gPrefs.store(store); }

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    int out = defaultValue;
    impl_->Read(key, PrefKind::Int, [&](sqlite3_stmt* s) {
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
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
        out = static_cast<float>(sqlite3_column_double(s, 1));
        return true;
    });
    return out;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string out(defaultValue);
    impl_->Read(key, PrefKind::Text, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return false;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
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
    return impl_->Write(key, PrefKind::Text, [&](sqlite3_stmt* s) {
        // An empty view may have no data pointer; SQLite would bind NULL for it.
        return sqlite3_bind_text(s, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                                 SQLITE_STATIC);
    });
}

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
    return impl_->RunWrite(impl_->remove, key, "delete");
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
    if (std::filesystem::equivalent(destination, impl_->file, ec)) {
        Log::Error("prefs: cannot back up a store onto itself");
        return false;
    }
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(destination.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", impl_->db, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(target);
        }
    }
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
