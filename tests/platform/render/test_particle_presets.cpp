// Particle presets as data: the authored ones, the strict loader, and applying one to an effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/particle_preset.h"
#include "platform/render/particle_system.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

// Takes particle presets from JSON text to a configured ParticleSystem: a preset is loaded from a
// directory or a string, found by name, and copied onto an effect with an optional tint. LoadJson
// reports through its returned string, which is empty on success, while LoadDirectory returns how
// many presets it loaded and puts a message for a refused file in the caller's vector. Tests make
// their own ParticlePresets, so a preset loaded in one cannot be found in another. The last test
// needs no preset and samples a ParticleSystem directly.
TEST(ParticlePresetsTest, TheAuthoredPresetsLoadAndHaveTheirCharacter) {
    ParticlePresets presets;
    std::vector<std::string> errors;
    // The count is exact, so adding or removing an authored preset means changing this number too.
    EXPECT_EQ(presets.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/particles", &errors), 3);
    // The streamed part runs only when the assertion fails, so front() is not called on an empty
    // vector.
    ASSERT_TRUE(errors.empty()) << errors.front();

    const ParticlePreset* pop = presets.Find("pickup_pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_GT(pop->burstCount, 0);
    EXPECT_EQ(pop->rateOverTime, 0) << "a quick burst, no stream";
    EXPECT_FALSE(pop->loop);
    EXPECT_LT(pop->startLifetime, 0.8f);
    EXPECT_EQ(pop->startColor, vec4(1)) << "white, so the item's colour shows unchanged";

    const ParticlePreset* sparkle = presets.Find("rank_sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_GT(sparkle->burstCount, 0);
    EXPECT_GT(sparkle->rateOverTime, 0) << "a short stream after the burst";
    EXPECT_FALSE(sparkle->loop);
    EXPECT_LE(sparkle->duration, 2.0f);
    EXPECT_TRUE(sparkle->localSpace) << "it stays around her as she runs";
    EXPECT_TRUE(sparkle->randomStartColor);
    // The hue is told by which of green and blue is larger, not by exact values, so the shades can
    // be retuned without touching the test.
    EXPECT_GT(sparkle->startColor.g, sparkle->startColor.b) << "gold";
    EXPECT_GT(sparkle->startColor2.b, sparkle->startColor2.g) << "pink";

    const ParticlePreset* mud = presets.Find("mud_splash");
    ASSERT_NE(mud, nullptr);
    EXPECT_GT(mud->gravityModifier, 0.5f) << "droplets fall back";
    EXPECT_LT(mud->spreadAngle, 90) << "thrown up";
    // Brown here means red over green over blue with red kept below 0.6; (0.5, 0.3, 0.2) would
    // pass, a bright orange would not.
    EXPECT_GT(mud->startColor.r, mud->startColor.g);
    EXPECT_GT(mud->startColor.g, mud->startColor.b);
    EXPECT_LT(mud->startColor.r, 0.6f) << "brown";
}

// The first half gives values to the settings and reads them back. The second applies a sparse
// preset to the same effect, which still holds the first one's values, so it also shows that Apply
// resets the fields a preset leaves out.
TEST(ParticlePresetsTest, ApplyCopiesEverySettingAndATintMultipliesTheColours) {
    ParticlePresets presets;
    ASSERT_EQ(presets.LoadJson(R"({
        "playOnAwake": false, "loop": true, "duration": 2, "burstCount": 7, "rateOverTime": 3,
        "startLifetime": 0.5, "startSpeed": 6, "startSize": 0.4, "endSizeFactor": 0.1,
        "startColor": "#ffffff", "endColor": [1, 1, 1, 0.5], "randomStartColor": true, "startColor2": [0.5, 0.5, 0.5],
        "gravityModifier": -0.5, "spreadAngle": 30, "direction": [0, 0, 1], "shapeRadius": 0.2,
        "localSpace": true, "sprite": "glint", "seed": 99})", "pop", "pop.json"), "");
    Engine engine;
    auto& fx = engine.CreateObject("fx").AddComponent<ParticleSystem>();
    const vec4 red{1, 0, 0, 1};
    ASSERT_TRUE(presets.Apply("pop", fx, red));
    EXPECT_FALSE(fx.playOnAwake);
    EXPECT_TRUE(fx.loop);
    EXPECT_EQ(fx.duration, 2);
    EXPECT_EQ(fx.burstCount, 7);
    EXPECT_EQ(fx.rateOverTime, 3);
    EXPECT_EQ(fx.startLifetime, 0.5f);
    EXPECT_EQ(fx.startSpeed, 6);
    EXPECT_EQ(fx.startSize, 0.4f);
    EXPECT_EQ(fx.endSizeFactor, 0.1f);
    EXPECT_EQ(fx.startColor, red);
    // The tint multiplies channel by channel, alpha included: (1, 1, 1, 0.5) times (1, 0, 0, 1) is
    // (1, 0, 0, 0.5).
    EXPECT_EQ(fx.endColor, vec4(1, 0, 0, 0.5f));
    EXPECT_TRUE(fx.randomStartColor);
    // The JSON gives this colour three numbers, so its alpha is 1 before the tint: (0.5, 0.5, 0.5,
    // 1) times red is (0.5, 0, 0, 1).
    EXPECT_EQ(fx.startColor2, vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(fx.gravityModifier, -0.5f);
    EXPECT_EQ(fx.spreadAngle, 30);
    EXPECT_EQ(fx.direction, vec3(0, 0, 1));
    EXPECT_EQ(fx.shapeRadius, 0.2f);
    EXPECT_TRUE(fx.localSpace);
    EXPECT_EQ(fx.sprite, "glint");
    EXPECT_EQ(fx.seed, 99u);

    // Without a tint the authored colours; a missing field is the ParticleSystem's default.
    ASSERT_EQ(presets.LoadJson(R"({"burstCount": 3})", "plain", "plain.json"), "");
    ASSERT_TRUE(presets.Apply("plain", fx));
    // A component on no object serves as the source of the defaults, so the test need not repeat
    // their values.
    const ParticleSystem defaults;
    EXPECT_EQ(fx.burstCount, 3);
    EXPECT_EQ(fx.startColor, defaults.startColor);
    EXPECT_EQ(fx.loop, defaults.loop);
    EXPECT_EQ(fx.sprite, defaults.sprite);
    EXPECT_EQ(fx.startLifetime, defaults.startLifetime);
}

TEST(ParticlePresetsTest, AnUnknownPresetIsAnErrorAndLeavesTheEffectAlone) {
    ParticlePresets presets;
    Engine engine;
    auto& fx = engine.CreateObject("fx").AddComponent<ParticleSystem>();
    // A value set by hand shows whether Apply touches the effect before it has found the preset.
    fx.burstCount = 5;
    test::LogCapture log;
    EXPECT_FALSE(presets.Apply("pickup_pop", fx));
    EXPECT_EQ(fx.burstCount, 5);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "no particle preset is named \"pickup_pop\"");
}

TEST(ParticlePresetsTest, ABadPresetIsRefusedWithFileFieldAndExpectation) {
    // The message is searched for as a part of the result, so a case may leave out the file name
    // or the end of the text.
    struct Case { const char* text; const char* message; };
    // Limits hold for single fields and for their sum: 1000 + 1000 x 2 is 3000 particles, over
    // 2000, though each of the three values is within its own range. The "(top level)" case needs
    // the R"x( delimiter because its text contains a bracket followed by a quote, which would end
    // a plain raw string.
    const Case cases[] = {
        {R"({"burstCount": 20, "startColour": "#ffffff"})", R"(fx.json: field "startColour": expected one of the known fields)"},
        {R"({"burstCount": -1})", R"(fx.json: field "burstCount": expected a whole number within 0..1000)"},
        {R"({"burstCount": 1e9})", R"(field "burstCount": expected a whole number within 0..1000)"},
        {R"({"startLifetime": 0})", R"(field "startLifetime": expected a number within 0.01..30)"},
        {R"({"spreadAngle": 270})", R"(field "spreadAngle": expected a number within 0..180)"},
        {R"({"loop": "yes"})", R"(field "loop": expected true or false)"},
        {R"({"startColor": "pink"})", R"(field "startColor": expected a colour)"},
        {R"({"direction": [0, 0, 0]})", R"(field "direction": expected a direction, not [0, 0, 0])"},
        {R"({"direction": "up"})", R"(field "direction": expected an array of 3 numbers)"},
        {R"({"sprite": 3})", R"(field "sprite": expected a non-empty string)"},
        {R"({"burstCount": 1000, "rateOverTime": 1000, "startLifetime": 2})",
         R"x(field "rateOverTime": expected at most 2000 particles alive at once (burstCount + rateOverTime x startLifetime), got 3000)x"},
        {R"([])", R"x(fx.json: field "(top level)": expected an object)x"},
        {R"({"burstCount": 3,})", R"(fx.json: invalid JSON)"},
    };
    for (const Case& c : cases) {
        // A new registry for each case, so that finding nothing under "fx" says something about
        // this text alone.
        ParticlePresets presets;
        const std::string message = presets.LoadJson(c.text, "fx", "fx.json");
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n  gave: " << message;
        EXPECT_EQ(presets.Find("fx"), nullptr) << "a refused preset adds nothing: " << c.text;
    }
    ParticlePresets presets;
    // Spaces are legal in JSON, so only the size can be the reason to refuse this: 16 characters,
    // 65536 spaces and a brace make 65553 bytes.
    const std::string big = "{\"burstCount\": 1" + std::string(ParticlePresets::kMaxFileBytes, ' ') + "}";
    EXPECT_NE(presets.LoadJson(big, "fx", "fx.json").find("fx.json: expected at most 65536 bytes"), std::string::npos);
}

TEST(ParticlePresetsTest, ADirectoryLoadsItsGoodFilesAndNamesTheBadOnes) {
    test::TempDir dir("runway-particles");
    test::WriteFile(dir / "good.json", R"({"burstCount": 4})");
    test::WriteFile(dir / "bad.json", R"({"burstCount": "four"})");
    // A file with another extension is neither loaded nor reported, which is why one preset and
    // one error are expected from three files.
    test::WriteFile(dir / "notes.txt", "not a preset");
    ParticlePresets presets;
    std::vector<std::string> errors;
    // The capture starts before the load so that it sees the errors logged during it.
    test::LogCapture log;
    EXPECT_EQ(presets.LoadDirectory(dir.path(), &errors), 1);
    // The preset's name is its file name without the extension.
    ASSERT_NE(presets.Find("good"), nullptr);
    EXPECT_EQ(presets.Find("good")->burstCount, 4);
    EXPECT_EQ(presets.Find("bad"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (dir / "bad.json").string() + ": field \"burstCount\": expected a whole number within 0..1000");
    EXPECT_EQ(log.errors(), errors) << "and logged as errors";

    // A separate vector keeps this message apart from the one for bad.json. A directory that does
    // not exist gives a count of 0 and an error, not an exception.
    std::vector<std::string> missing;
    EXPECT_EQ(presets.LoadDirectory(dir / "nowhere", &missing), 0);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("expected a directory of particle presets"), std::string::npos);
}

TEST(ParticlePresetsTest, TwoStartColoursAreSharedHalfAndHalf) {
    Engine engine;
    auto& fx = engine.CreateObject("glitter").AddComponent<ParticleSystem>();
    fx.burstCount = 200;
    fx.startColor = {1, 0.8f, 0.2f, 1};
    fx.startColor2 = {1, 0.4f, 0.7f, 1};
    fx.endColor = fx.startColor;  // so the colour at any age is the one it started with
    fx.randomStartColor = true;
    fx.Play();
    std::vector<Particle> particles;
    fx.Sample(engine.time().time + 0.1f, particles);
    ASSERT_EQ(particles.size(), 200u);
    int second = 0;
    for (const Particle& p : particles) {
        // The two start colours have blue 0.2 and 0.7, so 0.5 tells them apart.
        if (p.color.b > 0.5f) ++second;
    }
    // With an even, independent choice about 100 of 200 are expected, with a standard deviation of
    // about 7. The bounds are 30 away, more than four deviations, so another seed would rarely
    // break them.
    EXPECT_GT(second, 70);
    EXPECT_LT(second, 130);
    // The burst is not played again: the same particles sampled at the same time follow the
    // setting as it is now.
    fx.randomStartColor = false;
    // Emptied so that the loop below sees only the second sample.
    particles.clear();
    fx.Sample(engine.time().time + 0.1f, particles);
    for (const Particle& p : particles) EXPECT_LT(glm::length(p.color - fx.startColor), 1e-5f);
}

}  // namespace
}  // namespace rw
