#pragma once
// The persistent key-value store: integers, floats and texts by text key, on SQLite.
//
// File "prefs.db" in the data folder, table prefs(key, kind, value), WAL journal with
// synchronous=FULL. Every write is its own committed transaction, so a write that returned
// survives a kill or a power loss. Reading a key stored as another kind gives the default.
// A new file is built under a name of its own and put in place only where none is, so runs
// starting at once on one folder share one store; they wait for each other's writes.
// A file that is not a readable store (an empty one included) is moved aside to
// "prefs.db.corrupt-YYYYMMDD-HHMMSS" (with its -wal/-shm), an error is logged and a fresh
// store begins with every row that could still be read (a row of an unknown kind is carried
// over as the kind of its value); each row dropped or changed is an error line. Failed writes
// log an error and return false. Thread-safe (one connection, one lock).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class PrefKind { Int, Float, Text };

// A row as stored, for callers that check values another tool may have written: its kind,
// and its value in SQLite's own type (which need not match the kind).
struct PrefValue {
    enum class Storage { Null, Integer, Real, Text, Blob };
    PrefKind kind = PrefKind::Text;
    Storage storage = Storage::Null;
    long long integer = 0;  // Integer
    double real = 0;        // Real
    std::string bytes;      // Text or Blob
};

class PrefsStore {
public:
    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens or creates the store file (closing any open one). False only when no store
    // could be opened at all; then reads give defaults and writes fail with an error line.
    bool Open(const std::filesystem::path& file);
    // Paths::DataDir() / "prefs.db".
    bool OpenDefault();
    // A store that lives only as long as this object (tests, tools).
    bool OpenInMemory();
    void Close();
    bool isOpen() const;
    std::filesystem::path file() const;
    // Where the last Open moved an unreadable file; empty when nothing was moved.
    std::filesystem::path movedAsideTo() const;
    static std::filesystem::path DefaultFile();

    // The store of the run, set by the app. Without one, a store in memory (a warning).
    static PrefsStore& Prefs();
    static void SetPrefs(PrefsStore* store);
    // No store of the run, and an empty stand-in (tests).
    static void ResetPrefs();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    // A text kept as bytes (a BLOB, as other tools may write it) reads as those bytes.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // The row as stored; nothing when the key is absent.
    std::optional<PrefValue> Get(std::string_view key) const;
    // Each returns true once the value is committed; a key of another kind takes the new kind.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    std::optional<PrefKind> KindOf(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    // Copies from's row, kind and value exactly as stored, to the key to (replacing it). False
    // when from is absent or the write failed.
    bool CopyKey(std::string_view from, std::string_view to);
    bool DeleteAll();
    // Sorted.
    std::vector<std::string> Keys() const;

    // A consistent copy into another file, through SQLite's backup API.
    bool Backup(const std::filesystem::path& destination) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rw
