// The store's file: bytes as prefs.db opened by PrefsStore::Open, every key read as each kind,
// then DBController's start on it. Seeds: stores the game wrote.
// links: rw_core
// seeds:
// max_len: 16384
#include <sqlite3.h>

#include <string>

#include "fuzz_db.h"
#include "fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"

namespace {

// A store as the first run of the game leaves it, then the same in smaller pages.
void WriteSeeds(const std::filesystem::path& dir) {
    const auto file = rw::fuzz::ScratchDir() / "prefs.db";
    {
        rw::PrefsStore store;
        store.Open(file);
        rw::PrefsStore::SetPrefs(&store);
        rw::Engine engine;
        engine.CreateObject("DB").AddComponent<DBController>();
        store.SetString("SHOP_DATA_CORRUPT", "{\"ranks\":[");
        rw::PrefsStore::SetPrefs(nullptr);
    }
    std::filesystem::copy_file(file, dir / "first_run.db", std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    std::filesystem::copy_file(file, dir / "small_pages.db", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rw::Engine engine;
    const auto file = rw::fuzz::ScratchDir() / "prefs.db";
    rw::fuzz::WriteBytes(file, rw::fuzz::Text(data, size));
    rw::PrefsStore store;
    store.Open(file);
    for (const std::string& key : store.Keys()) {
        store.KindOf(key);
        store.GetInt(key);
        store.GetFloat(key);
        store.GetString(key);
    }
    rw::PrefsStore::SetPrefs(&store);
    auto& object = engine.CreateObject("DB");
    object.AddComponent<rw::fuzz::StrictDBController>();
    engine.DestroyImmediate(object);
    rw::PrefsStore::SetPrefs(nullptr);
    return 0;
}
