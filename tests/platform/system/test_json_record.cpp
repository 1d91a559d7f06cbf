// JSON of plain records: field order, compact text, round trips and errors that name the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/system/json_record.h"
#include "support/hostile_json.h"

namespace rw::test_json {

struct Skin {
    int productId = 0;
    int adsWatched = 0;
};
// The field list gives the names used in the text and in error paths, and the order in which they
// are written.
RW_JSON_RECORD(Skin, productId, adsWatched)

struct RankSkin {
    std::vector<Skin> skins;
    int selectedSkin = 0;
};
// A vector of another record is a field like any other, which lets records nest to any depth the
// structs have.
RW_JSON_RECORD(RankSkin, skins, selectedSkin)

struct ShopData {
    std::vector<RankSkin> ranks;
};
RW_JSON_RECORD(ShopData, ranks)

// Not alphabetical on purpose: the text must follow the declaration.
struct Feedback {
    std::string project_id;
    std::string ad_id;
    int star = 0;
    std::string feedback;
    std::string package_name;
};
// Sorted by name, ad_id would come first and project_id last, so a writer that sorts its keys
// fails the test on this record.
RW_JSON_RECORD(Feedback, project_id, ad_id, star, feedback, package_name)

enum class Color { Red, Green, Blue };

// Has one field of each kind a record can be tried with here, among them an optional number and an
// optional record.
struct Mixed {
    float f = 0;
    double d = 0;
    bool b = false;
    Color color = Color::Red;
    std::optional<int> maybe;
    std::vector<float> values;
    std::optional<Skin> skin;
    unsigned u = 0;
};
RW_JSON_RECORD(Mixed, f, d, b, color, maybe, values, skin, u)

// Keeps any value as it came.
struct Loose {
    Json k;
};
RW_JSON_RECORD(Loose, k)

struct Empty {};
RW_JSON_RECORD(Empty)

namespace {

using ::testing::StartsWith;

// Seven ranks of five skins each. Skin 0 of a rank starts with 5 ads watched and the others with
// 0, which the expected texts below rely on.
ShopData FreshShop() {
    ShopData shop;
    for (int r = 0; r < 7; ++r) {
        RankSkin rank;
        for (int s = 0; s < 5; ++s) rank.skins.push_back({s, s == 0 ? 5 : 0});
        shop.ranks.push_back(rank);
    }
    return shop;
}

TEST(JsonRecordTest, WritesCompactTextInDeclarationOrder) {
    std::string text = ToJsonText(FreshShop());
    EXPECT_THAT(text, StartsWith(R"({"ranks":[{"skins":[{"productId":0,"adsWatched":5},{"productId":1,"adsWatched":0},)"));
    // No name or value in this record contains a space, so any space found would be formatting.
    EXPECT_EQ(text.find(' '), std::string::npos);
    // The end of the text: skin 4 closes the last rank, whose selectedSkin comes after the skins
    // as declared.
    EXPECT_NE(text.find(R"({"productId":4,"adsWatched":0}],"selectedSkin":0}]})"), std::string::npos);

    Feedback f{"proj", "id-1", 3, "", "com.x"};
    EXPECT_EQ(ToJsonText(f),
              R"({"project_id":"proj","ad_id":"id-1","star":3,"feedback":"","package_name":"com.x"})");
    EXPECT_EQ(ToJsonText(Empty{}), "{}");
}

TEST(JsonRecordTest, TextIsKeptAsUtf8AndEscapedWhereJsonNeedsIt) {
    Feedback f;
    f.feedback = "très \"bien\"\n";
    // The accented letter stays as it is, while the quotes and the line break are escaped. In this
    // raw string the backslash and the n are two characters.
    EXPECT_NE(ToJsonText(f).find(R"("feedback":"très \"bien\"\n")"), std::string::npos);
    // The byte ff never occurs in valid UTF-8, and a writer that insists on valid text would throw
    // on it.
    f.feedback = std::string("bad \xff byte");
    EXPECT_NO_THROW(ToJsonText(f));  // text from an input field must not end the call
}

TEST(JsonRecordTest, RoundTripsEveryFieldKind) {
    Mixed m;
    // Widened to a double, 0.1f would be written as 0.10000000149011612. The comma after 0.1 in
    // the check below rules that out.
    m.f = 0.1f;
    // A third has no exact decimal form, so the text must carry enough digits to read back as the
    // same double.
    m.d = 1.0 / 3.0;
    m.b = true;
    m.color = Color::Blue;
    m.maybe = -4;
    m.values = {1.5f, -2.25f};
    m.skin = Skin{2, 3};
    // Above the largest int, 2147483647, but within 32 unsigned bits. Going through an int on the
    // way would spoil it.
    m.u = 4000000000u;
    std::string text = ToJsonText(m);
    EXPECT_THAT(text, StartsWith(R"({"f":0.1,)"));  // a float is written as its shortest text

    Mixed back;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    EXPECT_EQ(back.f, m.f);
    EXPECT_EQ(back.d, m.d);
    EXPECT_EQ(back.b, true);
    EXPECT_EQ(back.color, Color::Blue);
    EXPECT_EQ(back.maybe, -4);
    EXPECT_EQ(back.values, m.values);
    ASSERT_TRUE(back.skin);
    EXPECT_EQ(back.skin->adsWatched, 3);
    EXPECT_EQ(back.u, 4000000000u);

    ShopData shop;
    ASSERT_TRUE(FromJsonText(ToJsonText(FreshShop()), shop));
    // The records have no equality operator, so their texts are compared instead.
    EXPECT_EQ(ToJsonText(shop), ToJsonText(FreshShop()));
}

TEST(JsonRecordTest, OptionalFieldsMayBeMissingOrNullAndUnknownFieldsAreIgnored) {
    Mixed m;
    // Starts with a value, so the null in the text must clear it and not just leave it alone. The
    // skin field is missing altogether, and the unknown "extra" must do no harm.
    m.maybe = 1;
    std::string error;
    ASSERT_TRUE(FromJsonText(R"({"f":1,"d":2,"b":false,"color":1,"maybe":null,"values":[],"u":0,"extra":[1]})", m,
                             &error))
        << error;
    EXPECT_FALSE(m.maybe);
    EXPECT_FALSE(m.skin);
    EXPECT_EQ(m.f, 1.0f);  // a whole number is a fine float
    EXPECT_EQ(m.color, Color::Green);
}

struct ErrorCase {
    const char* text;
    const char* error;
};

class JsonRecordErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonRecordErrorTest, NamesTheFieldAndWhatWasExpected) {
    ShopData shop = FreshShop();
    // In the first case ranks[0] is fine and the error sits in ranks[1]. Comparing the text before
    // and after shows that the part already read does not reach the record.
    const std::string before = ToJsonText(shop);
    std::string error;
    EXPECT_FALSE(FromJsonText(GetParam().text, shop, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(ToJsonText(shop), before);  // a failed read leaves the record as it was
}

// Indexes in a path count from zero, and a missing field says so before naming what was expected.
// Neither 1.5 nor true passes as an integer, and 3000000000 is one but exceeds 2147483647, so it
// gets its own message. An error at the root has no path, hence no colon in the last case.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordErrorTest,
    ::testing::Values(
        ErrorCase{R"({"ranks":[{"skins":[],"selectedSkin":0},{"skins":[{"productId":0,"adsWatched":"5"}],"selectedSkin":0}]})",
                  "ranks[1].skins[0].adsWatched: expected an integer"},
        ErrorCase{R"({"ranks":[{"skins":[{"productId":0}],"selectedSkin":0}]})",
                  "ranks[0].skins[0].adsWatched: missing, expected an integer"},
        ErrorCase{R"({"ranks":[{"skins":[]}]})", "ranks[0].selectedSkin: missing, expected an integer"},
        ErrorCase{R"({"ranks":[{"skins":[],"selectedSkin":1.5}]})", "ranks[0].selectedSkin: expected an integer"},
        ErrorCase{R"({"ranks":[{"skins":[],"selectedSkin":true}]})", "ranks[0].selectedSkin: expected an integer"},
        ErrorCase{R"({"ranks":[{"skins":[],"selectedSkin":3000000000}]})", "ranks[0].selectedSkin: integer out of range"},
        ErrorCase{R"({"ranks":[{"skins":{},"selectedSkin":0}]})", "ranks[0].skins: expected an array"},
        ErrorCase{R"({"ranks":[7]})", "ranks[0]: expected an object"},
        ErrorCase{R"({"ranks":null})", "ranks: expected an array"},
        ErrorCase{R"({})", "ranks: missing, expected an array"},
        ErrorCase{R"([1,2])", "expected an object"}));

TEST(JsonRecordTest, BadTextIsReportedAsInvalidJson) {
    ShopData shop;
    std::string error;
    EXPECT_FALSE(FromJsonText(R"({"ranks":[)", shop, &error));
    EXPECT_THAT(error, StartsWith("invalid JSON: "));
    // Empty text is invalid JSON too, and a caller that does not want the message may pass null.
    EXPECT_FALSE(FromJsonText("", shop, nullptr));
}

// Reading a record never throws: hostile text is an error, and the record stays as it was.
TEST(JsonRecordTest, HostileTextIsAnErrorNotAThrow) {
    // The size limit comes from the reader's own defaults, so the texts keep up if that limit
    // changes.
    for (const auto& c : test::HostileJsonTexts("k", JsonLimits{}.maxBytes)) {
        SCOPED_TRACE(c.name);
        Loose loose{Json("kept")};
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, loose, &error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.problem));
        EXPECT_EQ(loose.k, "kept");
        // The same text is read into a typed record as well, since Loose takes any value and can
        // fail on the text alone.
        ShopData shop = FreshShop();
        EXPECT_FALSE(FromJsonText(c.text, shop, nullptr));
    }
}

TEST(JsonRecordTest, FromJsonThrowsAnErrorWithThePath) {
    Json json = Json::parse(R"({"skins":[{"productId":"a","adsWatched":0}],"selectedSkin":0})");
    RankSkin rank;
    try {
        // Works on JSON that is already parsed and throws, where FromJsonText returns false. Path
        // and problem come apart here; the text form joins them with a colon.
        FromJson(json, rank);
        // Reached only if nothing was thrown.
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "skins[0].productId");
        EXPECT_EQ(e.problem(), "expected an integer");
    }
}

}  // namespace
}  // namespace rw::test_json
