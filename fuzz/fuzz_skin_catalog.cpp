// The skins content file (data/skins.json), read by the skin catalog.
// links: rw_engine
// sources: src/scenes/skin_catalog.cpp
// seeds: data/skins.json
// max_len: 65536
// dict: fuzz/json.dict
#include "fuzz_support.h"
#include "scenes/skin_catalog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SkinCatalog catalog;
    catalog.Parse(rw::fuzz::Text(data, size), "skins.json");
    (void)catalog.Look(0, 0);
    return 0;
}
