// The stored skin record: a SHOP_DATA text as the store holds it, read by DBController at start
// (the record reader, then both one-time upgrades), in a store in memory.
// links: rw_core
// seeds:
// max_len: 16384
// dict: fuzz/json.dict
#include <string>

#include "core/db_key.h"
#include "fuzz_db.h"
#include "fuzz_support.h"
#include "platform/engine/engine.h"

namespace {

rw::PrefsStore& Store() {
    static rw::PrefsStore* store = [] {
        auto* s = new rw::PrefsStore();
        s->OpenInMemory();
        rw::PrefsStore::SetPrefs(s);
        return s;
    }();
    return *store;
}

void WriteSeeds(const std::filesystem::path& dir) {
    rw::fuzz::WriteBytes(dir / "fresh.json", rw::ToJsonText(ShopData::Fresh()));
    // Before both upgrades: three skins per rank, some watched past the old unlock count.
    ShopData old;
    for (int r = 0; r < 3; ++r) {
        RankSkin rank;
        rank.selectedSkin = r % 2;
        for (int i = 0; i < 3; ++i) rank.skins.push_back({i, i * 2});
        old.ranks.push_back(rank);
    }
    rw::fuzz::WriteBytes(dir / "old.json", rw::ToJsonText(old));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rw::Engine engine;
    rw::PrefsStore& store = Store();
    store.DeleteAll();
    store.SetString(DBKey::SHOP_DATA, rw::fuzz::Text(data, size));
    auto& object = engine.CreateObject("DB");
    object.AddComponent<rw::fuzz::StrictDBController>();
    engine.DestroyImmediate(object);
    return 0;
}
