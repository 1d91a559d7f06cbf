// Settings from data/settings.json with environment overrides; paths of the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/engine/json_text.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "support/data_dir_scope.h"
#include "support/env_var.h"
#include "support/hostile_json.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace rw {
namespace {

using ::testing::HasSubstr;
using test::LogCapture;
using test::TempDir;

// Environment variables win over the file, so a value exported in the shell would change what
// these tests read. The three handles keep the names used here under the test's control.
class SettingsTest : public test::CleanTest {
protected:
    TempDir dir;
    // Unset for every test, whatever the shell has, and put back after.
    test::EnvVar sdkKey{"RUNWAY_ADS_SDKKEY", nullptr};
    test::EnvVar count{"RUNWAY_COUNT", nullptr};
    test::EnvVar flag{"RUNWAY_FLAG", nullptr};
};

TEST_F(SettingsTest, ReadsEachKindAndConverts) {
    test::WriteFile(dir / "settings.json",
                    R"({"ads.sdkKey":"abc","count":12,"ratio":0.5,"flag":true,"countText":"7","bad":"x"})");
    ASSERT_TRUE(Settings::Load(dir / "settings.json"));
    EXPECT_EQ(Settings::GetString("ads.sdkKey"), "abc");
    EXPECT_EQ(Settings::GetInt("count"), 12);
    EXPECT_EQ(Settings::GetString("count"), "12");
    EXPECT_FLOAT_EQ(Settings::GetFloat("ratio"), 0.5f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("count"), 12.0f);
    EXPECT_TRUE(Settings::GetBool("flag"));
    EXPECT_EQ(Settings::GetInt("countText"), 7);
    EXPECT_EQ(Settings::GetString("absent", "dflt"), "dflt");
    EXPECT_FALSE(Settings::Has("absent"));

    // Capture starts after the good reads, so the two warnings counted below come from "bad" and
    // "ratio" alone.
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("bad", 3), 3);
    EXPECT_EQ(Settings::GetInt("ratio", 3), 3);  // 0.5 is not a whole number
    EXPECT_EQ(log.warnings().size(), 2u);
}

// A float setting out of a float's range is as unusable as a word: the default and a warning.
TEST_F(SettingsTest, AFloatOutOfRangeGivesTheDefault) {
    // The largest float is about 3.4028e38, so 3.4e38 still fits while 4e38, 1e300 and -1e39 do
    // not. The limit applies to numbers written as text too, and each of the three failed reads
    // adds one warning.
    test::WriteFile(dir / "settings.json", R"({"big":1e300,"small":-1e39,"bigText":"4e38","edge":3.4e38})");
    ASSERT_TRUE(Settings::Load(dir / "settings.json"));
    LogCapture log;
    EXPECT_EQ(Settings::GetFloat("big", 2), 2);
    EXPECT_EQ(Settings::GetFloat("small", 2), 2);
    EXPECT_EQ(Settings::GetFloat("bigText", 2), 2);
    EXPECT_FLOAT_EQ(Settings::GetFloat("edge", 2), 3.4e38f);
    EXPECT_EQ(log.warnings().size(), 3u);
}

TEST_F(SettingsTest, EnvironmentOverridesTheFile) {
    // The name is the prefix RUNWAY_ plus the key in capitals with the dot turned into an
    // underscore. The capital K inside sdkKey adds no underscore.
    EXPECT_EQ(Settings::EnvironmentName("ads.sdkKey"), "RUNWAY_ADS_SDKKEY");
    test::WriteFile(dir / "settings.json", R"({"ads.sdkKey":"file","count":1,"flag":false})");
    ASSERT_TRUE(Settings::Load(dir / "settings.json"));
    // The variables change after the load and still take effect, so the environment is consulted
    // when a setting is read, not when the file is loaded.
    sdkKey.Set("from-env");
    count.Set("99");
    flag.Set("yes");
    EXPECT_EQ(Settings::GetString("ads.sdkKey"), "from-env");
    EXPECT_EQ(Settings::GetInt("count"), 99);
    EXPECT_TRUE(Settings::GetBool("flag"));
    // Set() stores its value, but the variable keeps hiding it: the read stays 99 until
    // RUNWAY_COUNT is unset, then gives 5 rather than the file's 1.
    Settings::Set("count", "5");
    EXPECT_EQ(Settings::GetInt("count"), 99);
    count.Set(nullptr);
    EXPECT_EQ(Settings::GetInt("count"), 5);
}

TEST_F(SettingsTest, MissingFileKeepsDefaultsWithAWarning) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Settings::Load(dir / "nope.json", &error));
    EXPECT_THAT(error, HasSubstr("nope.json"));
    // A missing file is reported as a warning, not an error, although Load() still returns false
    // and fills in the message.
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(Settings::GetInt("count", 4), 4);
}

TEST_F(SettingsTest, MalformedInputIsAnErrorNamingTheFileAndField) {
    LogCapture log;
    std::string error;
    // An object is not accepted as a setting's value. The bad field sits between two good ones to
    // show that loading carries on past it: "a" and "b" are kept, yet Load() returns false.
    test::WriteFile(dir / "settings.json", R"({"a":"1","nested":{"x":1},"b":2})");
    EXPECT_FALSE(Settings::Load(dir / "settings.json", &error));
    EXPECT_THAT(error, HasSubstr("settings.json"));
    EXPECT_THAT(error, HasSubstr("'nested'"));
    EXPECT_EQ(Settings::GetString("a"), "1");  // the good fields stay usable
    EXPECT_EQ(Settings::GetInt("b"), 2);
    EXPECT_FALSE(Settings::Has("nested"));

    // Text that cannot be parsed leaves nothing behind, not even the "a" kept by the previous
    // load. The log then holds two errors, one for each failed load.
    test::WriteFile(dir / "settings.json", R"({"a":)");
    EXPECT_FALSE(Settings::Load(dir / "settings.json", &error));
    EXPECT_THAT(error, HasSubstr("settings.json: not valid JSON"));
    EXPECT_FALSE(Settings::Has("a"));
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(SettingsTest, HostileFilesAreErrorsNamingTheFileAndTheProblem) {
    // A good value is loaded first so that the Has("k") check in the loop can show that a failed
    // load drops earlier settings instead of keeping them.
    test::WriteFile(dir / "settings.json", R"({"k":"before"})");
    ASSERT_TRUE(Settings::Load(dir / "settings.json"));
    for (const auto& c : test::HostileJsonTexts("k", JsonLimits{}.maxBytes)) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::string error;
        test::WriteFile(dir / "settings.json", c.text);
        EXPECT_FALSE(Settings::Load(dir / "settings.json", &error));
        EXPECT_THAT(error, HasSubstr((dir / "settings.json").string() + ": "));
        EXPECT_THAT(error, HasSubstr(c.problem));
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_FALSE(Settings::Has("k"));
    }
    // A FIFO would block the load until someone wrote to it; a device would never end.
    const auto fifo = dir / "fifo.json";
    // Mode 0600 lets the owner read the FIFO, so the refusal below comes from the kind of file and
    // not from its permissions.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& file : {fifo, std::filesystem::path("/dev/zero")}) {
        LogCapture log;
        std::string error;
        EXPECT_FALSE(Settings::Load(file, &error));
        EXPECT_EQ(error, file.string() + ": cannot read (not a regular file); settings keep their defaults");
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

TEST_F(SettingsTest, DefaultFileIsInTheContentFolder) {
    // LoadDefault() takes no path and finds settings.json through the content folder, so the
    // folder must be set before the call.
    Paths::SetContentDir(dir.path());
    test::WriteFile(dir / "settings.json", R"({"k":"v"})");
    EXPECT_TRUE(Settings::LoadDefault());
    EXPECT_EQ(Settings::GetString("k"), "v");
}

// The path has two levels, so the parent "a" must be created as well, and DataDir() must report
// the inner folder.
TEST(PathsTest, SettingTheDataFolderCreatesIt) {
    test::DataDirScope dir("a/b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_EQ(Paths::DataDir(), dir / "a" / "b");
}

}  // namespace
}  // namespace rw
