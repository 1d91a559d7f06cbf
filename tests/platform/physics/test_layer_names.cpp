// Layer names authored as data, and what unknown names give.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "platform/physics/layer_mask.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

// Puts the process-wide names back as they were, so tests leave no layer named behind them.
class LayerNamesTest : public ::testing::Test {
protected:
    // Copies the names as strings before the test body runs, since the tests overwrite the
    // originals.
    LayerNamesTest() {
        for (int i = 0; i < LayerMask::kLayerCount; ++i) saved_[static_cast<size_t>(i)] = LayerMask::LayerToName(i);
    }
    ~LayerNamesTest() override {
        // Blanks the names before restoring them, so that no saved name meets a copy of itself on
        // another layer. Had a test moved "Road" from 8 to 9, restoring 8 first would give two
        // layers the same name for a while.
        for (int i = 0; i < LayerMask::kLayerCount; ++i) LayerMask::SetLayerName(i, "");
        for (int i = 0; i < LayerMask::kLayerCount; ++i) LayerMask::SetLayerName(i, saved_[static_cast<size_t>(i)]);
    }

private:
    std::array<std::string, LayerMask::kLayerCount> saved_;
};

TEST_F(LayerNamesTest, TheAuthoredTableNamesTheGameLayers) {
    const std::string file = std::string(RUNWAY_DATA_DIR) + "/physics_layers.json";
    // LoadNames answers with an error text, so an empty string means success.
    ASSERT_EQ(LayerMask::LoadNames(file), "");
    for (const char* name : {"Road", "Player", "Pickup"}) {
        const int layer = LayerMask::NameToLayer(name);
        EXPECT_GE(layer, 0) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    const int road = LayerMask::NameToLayer("Road"), player = LayerMask::NameToLayer("Player");
    EXPECT_EQ(LayerMask::GetMask({"Road", "Player"}), LayerMask::Layer(road) | LayerMask::Layer(player));
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), LayerMask::kIgnoreRaycast) << "built-ins stay";
}

TEST_F(LayerNamesTest, ATableReplacesTheUserNamesGivenBefore) {
    // The table below does not mention layer 20, so losing this name shows that loading replaces
    // the user names and does not merge them.
    ASSERT_TRUE(LayerMask::SetLayerName(20, "Old"));
    ASSERT_EQ(LayerMask::LoadNamesJson(R"({"layers": {"Road": 8}})", "layers.json"), "");
    // Takes in the warning that looking up the lost name writes.
    test::LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Old"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Road"), 8);
}

TEST_F(LayerNamesTest, ABadTableIsRefusedWholeWithFileFieldAndExpectation) {
    // Several of the bad tables begin with a valid entry for layer 8. Applying entries before the
    // whole table is checked would overwrite this name, which the loop looks up after each case.
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Kept"));
    struct Case { const char* text; const char* message; };
    // Each message is a fragment to be found somewhere in the answer. The numbers probe the rule 3
    // or 6..31: 2 and 32 lie just outside it, -1 is negative and 8.5 is not whole.
    const Case cases[] = {
        {"[1, 2]", "layers.json: field \"(top level)\": expected an object"},
        {"{}", "field \"layers\": expected an object of layer name -> layer number"},
        {R"({"layers": [8]})", "field \"layers\": expected an object"},
        {R"({"layers": {}, "colours": 1})", "field \"colours\": expected one of the known fields (layers)"},
        {R"({"layers": {"Road": 8, "Pickup": "nine"}})", "field \"layers.Pickup\": expected a user layer number"},
        {R"({"layers": {"Road": 2}})", "field \"layers.Road\": expected a user layer number: 3 or 6..31"},
        {R"({"layers": {"Road": 32}})", "field \"layers.Road\": expected a user layer number"},
        {R"({"layers": {"Road": -1}})", "field \"layers.Road\": expected a user layer number"},
        {R"({"layers": {"Road": 8.5}})", "field \"layers.Road\": expected a user layer number"},
        {R"({"layers": {"Road": 8, "Ground": 8}})", "field \"layers.Ground\": expected a layer number no other name has (\"Road\" has it)"},
        {R"({"layers": {"Default": 9}})", "field \"layers.Default\": expected a name that is not a built-in layer's"},
        {R"({"layers": {"": 9}})", "field \"layers.\": expected a name of 1..64 bytes"},
        {R"({"layers": {"Road": 8)", "layers.json: invalid JSON"},
    };
    for (const Case& c : cases) {
        // The second argument just labels the messages, as the table is passed in as text.
        const std::string message = LayerMask::LoadNamesJson(c.text, "layers.json");
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n  gave: " << message;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind("layers.json: ", 0), 0u) << message;
        EXPECT_EQ(LayerMask::NameToLayer("Kept"), 8) << "nothing changed after " << c.text;
    }
}

TEST_F(LayerNamesTest, AFileTooLargeOrMissingIsRefusedBeforeReading) {
    test::TempDir dir("runway-layers");
    const std::string big = (dir / "big.json").string();
    // Well-formed JSON, so size is the one reason to refuse it: 70 * 1024 = 71680 spaces exceed
    // 65536 bytes. The temporary stream closes at the end of the statement, so the file is
    // complete before it is loaded.
    std::ofstream(big) << R"({"layers": {)" << std::string(70 * 1024, ' ') << "}}";
    EXPECT_NE(LayerMask::LoadNames(big).find("expected at most 65536 bytes"), std::string::npos);
    const std::string missing = (dir / "missing.json").string();
    EXPECT_EQ(LayerMask::LoadNames(missing).rfind(missing + ": expected a readable file", 0), 0u);
}

// "Raod" is looked up three times, twice directly and once through GetMask, and "Pikcup" once. Two
// warnings in all mean that both functions share the record of names already reported.
TEST_F(LayerNamesTest, AnUnknownNameIsMinusOneAnEmptyMaskAndOneWarning) {
    test::LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Raod"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Raod"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Raod"}), LayerMask::Nothing());
    EXPECT_EQ(LayerMask::GetMask({"Default", "Pikcup"}), LayerMask::Layer(LayerMask::kDefault)) << "known names still count";
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 2u) << "one line per unknown name, however often it is asked for";
    EXPECT_EQ(warnings[0], "LayerMask: no layer is named \"Raod\"");
    EXPECT_EQ(warnings[1], "LayerMask: no layer is named \"Pikcup\"");
}

}  // namespace
}  // namespace rw
