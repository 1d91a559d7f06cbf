/*
 * Keeps feedback rows in SQLite over a single connection that Open, Insert and All share, each
 * holding the mutex for its whole run. Open has to succeed first: until then db_ is null, Insert
 * reports an error and All returns no rows. Each call prepares its own statement and finalizes it
 * on return.
 */
#include "feedback_store.h"

#include <sqlite3.h>

namespace feedback {
namespace {

// IF NOT EXISTS leaves the rows of an existing table alone on a restart. AUTOINCREMENT keeps the
// id of a deleted row from being used again.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS feedback ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " received_at TEXT NOT NULL,"
    " project_id TEXT NOT NULL,"
    " ad_id TEXT NOT NULL,"
    " star INTEGER NOT NULL CHECK (star BETWEEN 1 AND 5),"
    " feedback TEXT NOT NULL,"
    " package_name TEXT NOT NULL)";

// SQLite leaves the handle null when it cannot allocate one, so there is nothing to ask for a
// message.
std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Owns one prepared statement.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // Finalizing null does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt); }
};

// Parameter indexes start at 1, while the column indexes in Column start at 0. SQLITE_TRANSIENT
// makes SQLite take its own copy of the text.
void BindText(sqlite3_stmt* stmt, int index, const std::string& value) {
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

std::string Column(sqlite3_stmt* stmt, int index) {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its size.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, index))) : std::string();
}

}  // namespace

FeedbackStore::~FeedbackStore() { sqlite3_close(db_); }

bool FeedbackStore::Open(const std::filesystem::path& file, std::string* error) {
    std::lock_guard lock(mutex_);
    // Closing null does nothing, so this serves both a first Open and a reopen.
    sqlite3_close(db_);
    db_ = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        if (error) *error = file.string() + ": " + Message(db_);
        // A failed open can still leave a handle that must be closed, but only after Message has
        // read from it.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Waits up to 2 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // Fixed statements, no outside values in them.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            if (error) *error = file.string() + ": " + (message ? message : "cannot prepare the database");
            sqlite3_free(message);
            sqlite3_close(db_);
            db_ = nullptr;
            return false;
        }
    }
    return true;
}

std::optional<long long> FeedbackStore::Insert(const FeedbackRecord& r, std::string* error) {
    std::lock_guard lock(mutex_);
    if (!db_) {
        if (error) *error = "the database is not open";
        return std::nullopt;
    }
    // Declared after the lock, so it is destroyed first and the statement is finalized while the
    // mutex is still held.
    Statement s;
    const char* sql =
        "INSERT INTO feedback (received_at, project_id, ad_id, star, feedback, package_name)"
        " VALUES (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?1, ?2, ?3, ?4, ?5)";
    if (sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr) != SQLITE_OK) {
        if (error) *error = Message(db_);
        return std::nullopt;
    }
    BindText(s.stmt, 1, r.project_id);
    BindText(s.stmt, 2, r.ad_id);
    sqlite3_bind_int(s.stmt, 3, r.star);
    BindText(s.stmt, 4, r.feedback);
    BindText(s.stmt, 5, r.package_name);
    // Broken table constraints show up here: a star of 6 fails the CHECK and no row is added.
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        if (error) *error = Message(db_);
        return std::nullopt;
    }
    // The id belongs to the connection's latest insert; the mutex keeps another Insert from
    // changing it first.
    return sqlite3_last_insert_rowid(db_);
}

std::vector<StoredFeedback> FeedbackStore::All() {
    std::lock_guard lock(mutex_);
    std::vector<StoredFeedback> rows;
    Statement s;
    const char* sql =
        "SELECT id, received_at, project_id, ad_id, star, feedback, package_name FROM feedback ORDER BY id";
    if (!db_ || sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        StoredFeedback row;
        row.id = sqlite3_column_int64(s.stmt, 0);
        row.receivedAt = Column(s.stmt, 1);
        row.record.project_id = Column(s.stmt, 2);
        row.record.ad_id = Column(s.stmt, 3);
        row.record.star = sqlite3_column_int(s.stmt, 4);
        row.record.feedback = Column(s.stmt, 5);
        row.record.package_name = Column(s.stmt, 6);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace feedback
