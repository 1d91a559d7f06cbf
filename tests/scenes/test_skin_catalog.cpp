// The 35 skins as content: the shipped file, the outfits it makes visibly different, and files
// that are refused whole with the field named.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "scenes/skin_catalog.h"
#include "support/world.h"

namespace {

using rw::test::CleanTest;

// Loads the skin file into the shared SkinCatalog and checks both what it accepts and what it
// refuses. The first test walks the 7 ranks of 5 skins and counts distinct cuts and colours by
// putting them in sets. The second builds small files with one thing wrong and checks that the
// error names the place and that the skins loaded before are still there.
class SkinCatalogTest : public CleanTest {};

std::string Shipped() { return std::string(RUNWAY_DATA_DIR) + "/skins.json"; }

TEST_F(SkinCatalogTest, TheShippedSkinsAreThirtyFiveDifferentOutfits) {
    SkinCatalog& catalog = SkinCatalog::Shared();
    ASSERT_EQ(catalog.LoadFile(Shipped()), "");
    std::set<int> styles;
    std::set<std::tuple<float, float, float, float, float, float>> looks;
    for (int r = 0; r < 7; ++r) {
        styles.insert(static_cast<int>(catalog.Look(r, 0).style));
        EXPECT_FALSE(catalog.RankName(r).empty());
        for (int s = 0; s < 5; ++s) {
            const SkinLook& l = catalog.Look(r, s);
            EXPECT_EQ(l.style, catalog.Look(r, 0).style);  // the variants of a rank share its cut
            // The key takes the whole top colour but one channel each of bottom, accent and hair.
            // Two skins that differ only in a channel left out, such as the bottom's green, would
            // count as alike and fail the total of 35.
            looks.insert({l.top.r, l.top.g, l.top.b, l.bottom.r, l.accent.g, l.hairColor.b});
        }
    }
    EXPECT_EQ(styles.size(), 7u);   // a cut per rank, tracksuit to gown
    EXPECT_EQ(looks.size(), 35u);   // no two skins alike
    EXPECT_EQ(catalog.Look(0, 0).style, rw::OutfitStyle::Tracksuit);
    EXPECT_EQ(catalog.Look(6, 0).style, rw::OutfitStyle::Gown);
    EXPECT_FALSE(catalog.ShopAnimations().empty());
}

TEST_F(SkinCatalogTest, ABadFileIsRefusedWholeWithItsField) {
    SkinCatalog& catalog = SkinCatalog::Shared();
    ASSERT_EQ(catalog.LoadFile(Shipped()), "");
    const std::string rank = R"({"name": "A", "style": "Casual", "hair": "HairLong", "skins": [{"top": "#ffffff"},
        {"top": "#ffffff"}, {"top": "#ffffff"}, {"top": "#ffffff"}, {"top": "#ffffff"}]})";
    // Six copies of the valid rank follow the given one to make up the seven, so whatever is wrong
    // lies in the first rank or in the animations.
    auto file = [&](const std::string& firstRank, const std::string& anims) {
        std::string ranks = firstRank;
        for (int i = 1; i < 7; ++i) ranks += "," + rank;
        return R"({"ranks": [)" + ranks + R"(], "shopAnimations": )" + anims + "}";
    };
    // The unaltered template has to parse, or the refusals below could come from the template
    // itself.
    EXPECT_EQ(catalog.Parse(file(rank, R"(["Idle"])"), "t.json"), "");
    // That parse replaced the shipped skins with Casual ones, so they are loaded again before the
    // refusals are tried.
    catalog.Reset();
    ASSERT_EQ(catalog.LoadFile(Shipped()), "");
    struct Case {
        std::string text, field;
    };
    // The wrong ranks have an unknown style, one skin instead of five, and a colour that is not in
    // hex form. The cut-off text has no field to name, so its error is searched for the file name.
    const Case cases[] = {
        {file(rank, "[]"), "shopAnimations"},  // the shop model would have nothing to pick
        {file(rank, R"(["Flying"])"), "shopAnimations[0]"},
        {file(R"({"name": "A", "style": "Cape", "hair": "HairLong", "skins": []})", R"(["Idle"])"), "ranks[0].style"},
        {file(R"({"name": "A", "style": "Casual", "hair": "HairLong", "skins": [{}]})", R"(["Idle"])"), "ranks[0].skins"},
        {file(R"({"name": "A", "style": "Casual", "hair": "HairLong", "skins": [{"top": "red"}, {}, {}, {}, {}]})",
              R"(["Idle"])"),
         "ranks[0].skins[0].top"},
        {R"({"ranks": [], "shopAnimations": ["Idle"]})", "ranks"},
        {"{", "t.json"},
    };
    for (const Case& c : cases) {
        const std::string error = catalog.Parse(c.text, "t.json");
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        // The template's ranks are Casual, so a file applied in part before its refusal would show
        // up here.
        EXPECT_EQ(catalog.Look(0, 0).style, rw::OutfitStyle::Tracksuit) << "unchanged after " << c.field;
    }
    EXPECT_NE(catalog.LoadFile("/nonexistent/skins.json"), "");
}

}  // namespace
