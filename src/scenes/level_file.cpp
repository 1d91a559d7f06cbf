/*
 * Turns a level's JSON text into a checked LevelData, fills in obstacle settings the file leaves
 * out, and judges whether a loaded level can be played by the game's rules. The reader walks the
 * document in a fixed order, because later parts are checked against earlier ones: places against
 * the road, lists of names against the stories, the wheel against the beauty lists. It stops at
 * the first fault and yields no level. The rule checks run on a level that has been read and
 * gather their problems in a list instead of stopping. The weight check among them follows the
 * sets of weights she can have from obstacle to obstacle.
 */
#include "scenes/level_file.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <initializer_list>
#include <set>

#include "core/game_config.h"
#include "core/weight_rules.h"
#include "platform/engine/content_json.h"

// The names match the ones ReadPickup accepts, so an error message quotes a kind the way the file
// spells it. A new kind needs an entry in both places.
const char* PickupKindName(PickupKind kind) {
    switch (kind) {
        case PickupKind::Lipstick: return "Lipstick";
        case PickupKind::FoodSizeS: return "FoodSizeS";
        case PickupKind::FoodSizeM: return "FoodSizeM";
        case PickupKind::FoodSizeL: return "FoodSizeL";
        case PickupKind::VeggiesSizeS: return "VeggiesSizeS";
        case PickupKind::VeggiesSizeM: return "VeggiesSizeM";
        case PickupKind::VeggiesSizeL: return "VeggiesSizeL";
        case PickupKind::Key: return "Key";
        case PickupKind::Mud: return "Mud";
    }
    // Reached only by a value outside the cases; as the switch has no default, a compiler can warn
    // when a new kind is left out.
    return "Lipstick";
}

// Lipstick and mud have no food type. ReadPickup uses this to choose the fields a pickup must
// carry, so a key, which has a type here, needs type, calo and energy just as food does.
std::optional<FoodType> FoodTypeOfKind(PickupKind kind) {
    switch (kind) {
        case PickupKind::FoodSizeS:
        case PickupKind::FoodSizeM:
        case PickupKind::FoodSizeL: return FoodType::FastFood;
        case PickupKind::VeggiesSizeS:
        case PickupKind::VeggiesSizeM:
        case PickupKind::VeggiesSizeL: return FoodType::HealthFood;
        case PickupKind::Key: return FoodType::Key;
        default: return std::nullopt;
    }
}

// Measured in whole pieces, not by adding up the section lengths. With pieces of 10 and sections
// of 30 and 20, the road ends 50 beyond its start.
float RoadData::EndZ() const { return StartZ() + distanceBetween2Roads * static_cast<float>(PieceCount()); }

// Each section is rounded by itself, so a length that comes out as 2.9999 pieces counts as 3.
// ReadRoad admits only lengths within a thousandth of a piece of a whole number.
int RoadData::PieceCount() const {
    int n = 0;
    for (const auto& s : sections) n += static_cast<int>(std::lround(s.length / distanceBetween2Roads));
    return n;
}

// Both ends of a section belong to it and the first match wins, so a z on a joint gives the
// earlier section. With sections of 20 from z 0, z 20 is in the first. Before the start or past
// the last section the result is null, and callers need a fallback width.
const RoadSection* RoadData::SectionAt(float z) const {
    float from = StartZ();
    for (const auto& s : sections) {
        if (z >= from && z <= from + s.length) return &s;
        from += s.length;
    }
    return nullptr;
}

// Heights run in a straight line from y to yEnd. A section of length 20 that rises from 0 to 5
// gives 2 at 8 units in. Outside the road the nearest end's height holds, and a road without
// sections is at 0.
float RoadData::HeightAt(float z) const {
    if (sections.empty()) return 0;
    float from = StartZ();
    if (z <= from) return sections.front().y;
    for (const auto& s : sections) {
        // The test on the start above and the order of the loop keep z - from above zero here. The
        // division relies on a length that is not zero, which ReadRoad ensures by asking for at
        // least one piece.
        if (z <= from + s.length) return s.y + (s.yEnd - s.y) * (z - from) / s.length;
        from += s.length;
    }
    return sections.back().yEnd;
}

// A lipstick may carry a negative beauty, down to -39, and then lowers the sum.
int LevelData::LipstickBeauty() const {
    int sum = 0;
    for (const auto& p : pickups) {
        if (p.kind == PickupKind::Lipstick) sum += p.beauty.beauty;
    }
    return sum;
}

int LevelData::Count(PickupKind kind) const {
    return static_cast<int>(std::count_if(pickups.begin(), pickups.end(), [&](auto& p) { return p.kind == kind; }));
}

// Gives a pointer into the kStoryKinds table, or null for an unknown name. Names must match
// exactly, including case.
const StoryKindInfo* FindStoryKind(std::string_view name) {
    for (const auto& k : kStoryKinds) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

// The pointer leads into the stories vector, so it goes stale once a story is added. ReadEndArea
// relies on the null result while it fills the vector, to find names already taken.
const StoryStageData* EndAreaData::Story(std::string_view name) const {
    for (const auto& s : stories) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

namespace {

using rw::Json;

// Reads one file; the first fault becomes the message.
class LevelReader {
public:
    // Keeps a reference to the source name, not a copy; the string must outlive the reader, as
    // ParseLevel's parameter does.
    explicit LevelReader(const std::string& source) : source_(source) {}
    const std::string& error() const { return error_; }

    // Fills l step by step, so after a false return it holds a partly read level that must be
    // dropped. The road comes before everything placed on it, and the stop line before the success
    // line, the start check, the slots and the revive points.
    bool Read(const Json& doc, LevelData& l) {
        if (!doc.is_object()) return Fail("(top level)", "an object with the level's fields");
        // The required list is what allows the plain *Find(doc, ...) further down: a missing field
        // is refused here, before a null pointer could be followed.
        if (!Fields(doc, "", {"level", "player", "flow", "road", "deadZone", "slopes", "pickups", "obstacleSlots",
                              "revivePoints", "followers", "stopLine", "successLine", "endArea"},
                    {"level", "player", "road", "pickups", "stopLine", "successLine"})) {
            return false;
        }
        if (!Int(doc, "level", "", 1, GameConfig::MAX_LEVEL, l.level)) return false;
        if (!ReadPlayer(*Find(doc, "player"), "player", l.player)) return false;
        if (const Json* flow = Find(doc, "flow"); flow && !ReadFlow(*flow, "flow", l.flow)) return false;
        if (!ReadRoad(*Find(doc, "road"), "road", l.road)) return false;
        // Set before the slots are read, since ReadSlotSettings looks up the road's width through
        // it.
        road_ = &l.road;
        const float roadStart = l.road.StartZ(), roadEnd = l.road.EndZ();
        const std::string along = Range(roadStart, roadEnd);

        if (const Json* dz = Find(doc, "deadZone")) {
            if (!Object(*dz, "deadZone") || !Fields(*dz, "deadZone", {"y"}, {"y"})) return false;
            // Both ends of each section count, as a slope can have its lowest point at either.
            // With the lowest point at 0, the dead zone may lie at -2 at the highest.
            float lowest = l.road.sections.front().y;
            for (auto& s : l.road.sections) lowest = std::min({lowest, s.y, s.yEnd});
            if (!Real(*dz, "y", "deadZone", -1000, lowest - 2, l.deadZoneY)) return false;
        }
        if (!Line(doc, "stopLine", roadStart, roadEnd, l.stopLineZ)) return false;
        // The stop line just read is the lower bound here, which is why the two lines cannot be
        // read in the other order.
        if (!Line(doc, "successLine", l.stopLineZ, roadEnd, l.successLineZ)) return false;
        // Real lets a value equal to its minimum through, so two lines at the same z are refused
        // here.
        if (!(l.successLineZ > l.stopLineZ)) return Fail("successLine.z", "a number beyond stopLine.z");
        // The start may lie exactly at the beginning of the road but not on the stop line, which
        // leaves her some way to run.
        if (!(l.player.start.z >= roadStart && l.player.start.z < l.stopLineZ)) {
            return Fail("player.start", "a start on the road before the stop line (z within " +
                                            Range(roadStart, l.stopLineZ) + ")");
        }

        // List hands over each entry with its path, such as slopes[2], for the error message. An
        // entry joins the level only after it has been read completely.
        if (!List(doc, "slopes", false, LevelFileLimits::kMaxSlopes, [&](const Json& j, const std::string& at) {
                SlopeData s;
                if (!ReadSlope(j, at, roadStart, roadEnd, s)) return false;
                l.slopes.push_back(std::move(s));
                return true;
            })) {
            return false;
        }
        if (!List(doc, "pickups", true, LevelFileLimits::kMaxPickups, [&](const Json& j, const std::string& at) {
                PickupData p;
                if (!ReadPickup(j, at, l.road, p)) return false;
                l.pickups.push_back(p);
                return true;
            })) {
            return false;
        }
        // Slots are bounded by the stop line instead of the road's end, so no obstacle room can
        // begin in the end area.
        if (!List(doc, "obstacleSlots", false, LevelFileLimits::kMaxSlots, [&](const Json& j, const std::string& at) {
                ObstacleSlotData s;
                if (!ReadSlot(j, at, roadStart, l.stopLineZ, s)) return false;
                l.obstacleSlots.push_back(std::move(s));
                return true;
            })) {
            return false;
        }
        // A level without followers is accepted here; CheckLevelRules is where a minimum number is
        // asked for.
        if (const Json* f = Find(doc, "followers"); f && !ReadFollowers(*f, "followers", l.road, l.followers)) {
            return false;
        }
        // Without an endArea its present flag is not set by the reader, and CheckLevelRules
        // reports the gap.
        if (const Json* e = Find(doc, "endArea"); e && !ReadEndArea(*e, "endArea", l.endArea)) return false;
        return List(doc, "revivePoints", false, LevelFileLimits::kMaxRevivePoints,
                    [&](const Json& j, const std::string& at) {
                        RevivePointData r;
                        // Only z is required; a point without x keeps the default of
                        // RevivePointData.
                        if (!Object(j, at) || !Fields(j, at, {"x", "z"}, {"z"})) return false;
                        if (!Real(j, "x", at, -LevelFileLimits::kMaxSideways, LevelFileLimits::kMaxSideways, r.x)) {
                            return false;
                        }
                        if (!Real(j, "z", at, roadStart, l.stopLineZ, r.z)) return false;
                        l.revivePoints.push_back(r);
                        return true;
                    });
    }

private:
    // Keeps the first message and ignores later ones, and returns false in either case so that a
    // check can end with return Fail(...). A message reads, after the source name, field
    // "player.energy": expected a whole number within 0..100.
    bool Fail(const std::string& field, const std::string& expected) {
        if (error_.empty()) error_ = source_ + ": field \"" + field + "\": expected " + expected;
        return false;
    }
    // At the top level the path is empty, and the key stands alone without a leading dot.
    static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }
    // Writes numbers the way a person would put them in the file: 8 instead of 8.000000, and 0.05
    // instead of 0.050000. The bound of 1e9 keeps the cast to long long within range.
    static std::string Num(float v) {
        if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s;
    }
    static std::string Range(float a, float b) { return Num(a) + ".." + Num(b); }
    // Null means the key is absent. A key that holds a JSON null is present, so it gets past the
    // absence checks and is then refused for its type. The pointer leads into the document and
    // lasts as long as that does.
    static const Json* Find(const Json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // Callers run this before Fields, which goes through the value's keys and takes it to be an
    // object.
    bool Object(const Json& j, const std::string& at) {
        return j.is_object() || Fail(at, "an object");
    }
    // Refuses unknown fields and missing required ones.
    bool Fields(const Json& object, const std::string& at, std::initializer_list<const char*> known,
                std::initializer_list<const char*> required) {
        // Unknown names are looked for before missing ones, so a misspelt required field is
        // reported under its wrong spelling, together with the names that are allowed, and not
        // merely as missing.
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
                std::string list;
                for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
                return Fail(Join(at, key), "one of the fields " + list);
            }
        }
        // Only presence is tested here. The type and the range are left to the reader of each
        // field, which treats an absent field as fine and so depends on this loop for the required
        // ones.
        for (const char* r : required) {
            if (!Find(object, r)) return Fail(Join(at, r), "a value (the field is required)");
        }
        return true;
    }
    // Optional unless listed as required by Fields; absent keeps out.
    bool Real(const Json& object, const char* key, const std::string& at, float min, float max, float& out) {
        const Json* v = Find(object, key);
        if (!v) return true;
        // Anything that is not a number becomes NaN, so the one isfinite test below refuses wrong
        // types and unusable values together.
        const double d = v->is_number() ? v->get<double>() : NAN;
        if (!std::isfinite(d) || d < min || d > max) return Fail(Join(at, key), "a number within " + Range(min, max));
        // Written only after the check, in double, has passed; a refused or absent value leaves
        // the default in place.
        out = static_cast<float>(d);
        return true;
    }
    // A whole number may be written with a decimal point: 12 and 12.0 both pass, 12.5 does not.
    // The range is checked on the double before the cast, so a huge value is refused instead of
    // overflowing the int.
    bool Int(const Json& object, const char* key, const std::string& at, int min, int max, int& out) {
        const Json* v = Find(object, key);
        if (!v) return true;
        const bool whole = v->is_number_integer() || (v->is_number_float() && std::isfinite(v->get<double>()) &&
                                                      v->get<double>() == std::floor(v->get<double>()));
        const double d = whole ? v->get<double>() : NAN;
        if (!whole || d < min || d > max) {
            return Fail(Join(at, key), "a whole number within " + std::to_string(min) + ".." + std::to_string(max));
        }
        out = static_cast<int>(d);
        return true;
    }
    // Takes only a JSON true or false; 0, 1 and the string "true" are refused.
    bool Bool(const Json& object, const char* key, const std::string& at, bool& out) {
        const Json* v = Find(object, key);
        if (!v) return true;
        if (!v->is_boolean()) return Fail(Join(at, key), "true or false");
        out = v->get<bool>();
        return true;
    }
    // Matches the string against a table of names and values, including case. The list for the
    // message grows while the loop runs, and since a match returns at once, a failure finds every
    // allowed name in it.
    template <class E, size_t N>
    bool Enum(const Json& object, const char* key, const std::string& at, const std::pair<const char*, E> (&names)[N],
              E& out) {
        const Json* v = Find(object, key);
        if (!v) return true;
        std::string list;
        for (auto& [name, value] : names) {
            if (v->is_string() && v->get<std::string>() == name) {
                out = value;
                return true;
            }
            list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        return Fail(Join(at, key), "one of " + list);
    }
    // Components are written one by one, so a fault in z leaves x and y already changed. That does
    // not reach the caller of ParseLevel, which gives up the whole level on a failure.
    bool Vec3(const Json& object, const char* key, const std::string& at, float min, float max, rw::vec3& out) {
        const Json* v = Find(object, key);
        if (!v) return true;
        const std::string expected = "[x, y, z] with each number within " + Range(min, max);
        if (!v->is_array() || v->size() != 3) return Fail(Join(at, key), expected);
        for (int i = 0; i < 3; ++i) {
            const Json& c = (*v)[i];
            const double d = c.is_number() ? c.get<double>() : NAN;
            if (!std::isfinite(d) || d < min || d > max) return Fail(Join(at, key), expected);
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    // Reads an array at the top level of the document. The callback gets an entry and its path,
    // such as pickups[3], and must have called Fail before it returns false, or the level would be
    // refused without a message. The size is checked before the first entry is read.
    template <class F>
    bool List(const Json& doc, const char* key, bool required, int max, F&& each) {
        const Json* v = Find(doc, key);
        // An absent list is fine unless it is required; the message then asks for an array, the
        // same as for a value of the wrong type.
        if (!v) return !required || Fail(key, "an array");
        if (!v->is_array()) return Fail(key, "an array");
        if (v->size() > static_cast<size_t>(max)) return Fail(key, "at most " + std::to_string(max) + " entries");
        for (size_t i = 0; i < v->size(); ++i) {
            if (!each((*v)[i], std::string(key) + "[" + std::to_string(i) + "]")) return false;
        }
        return true;
    }
    // Reads an object with a single z. It follows the result of Find without a test, so it may be
    // used only for keys that Read lists as required.
    bool Line(const Json& doc, const char* key, float min, float max, float& out) {
        const Json& j = *Find(doc, key);
        if (!Object(j, key) || !Fields(j, key, {"z"}, {"z"})) return false;
        return Real(j, "z", key, min, max, out);
    }

    // Only the start is required; the other fields keep the defaults of PlayerSettings when they
    // are absent. The chain of && stops at the first fault.
    bool ReadPlayer(const Json& j, const std::string& at, PlayerSettings& p) {
        if (!Object(j, at)) return false;
        if (!Fields(j, at, {"start", "energy", "weight", "beauty", "state", "weightStartFat", "rotateMovementMaxAngel",
                            "rotateMovementSpeed", "distancePlayerToRoad", "playerRaycastOffset", "cameraTimeDelta"},
                    {"start"})) {
            return false;
        }
        // She may start a level in one of these two states only; the other names of PlayerState
        // are refused.
        static const std::pair<const char*, PlayerState> states[] = {{"Idle", PlayerState::Idle},
                                                                     {"Thinking", PlayerState::Thinking}};
        const float c = LevelFileLimits::kMaxCoordinate;
        return Vec3(j, "start", at, -c, c, p.start) && Int(j, "energy", at, 0, 100, p.energy) &&
               Int(j, "weight", at, 0, 100, p.weight) && Int(j, "beauty", at, 0, 39, p.beauty) &&
               Enum(j, "state", at, states, p.state) && Int(j, "weightStartFat", at, 1, 100, p.weightStartFat) &&
               Real(j, "rotateMovementMaxAngel", at, 0, 90, p.rotateMovementMaxAngel) &&
               Real(j, "rotateMovementSpeed", at, 0, 1000, p.rotateMovementSpeed) &&
               Real(j, "distancePlayerToRoad", at, 0.01f, 10, p.distancePlayerToRoad) &&
               Real(j, "playerRaycastOffset", at, 0, 10, p.playerRaycastOffset) &&
               Real(j, "cameraTimeDelta", at, 0.01f, 100, p.cameraTimeDelta);
    }

    // Nothing is required here, so an empty object is valid. The two increases may be negative and
    // span the whole scale either way: 39 for beauty, 100 for weight.
    bool ReadFlow(const Json& j, const std::string& at, FlowSettings& f) {
        if (!Object(j, at)) return false;
        if (!Fields(j, at, {"showTutorial", "showTutorialButton", "showUpgradeButton", "showShopButton",
                            "numOfBeautyIncrease", "numOfWeightIncrease"},
                    {})) {
            return false;
        }
        return Bool(j, "showTutorial", at, f.showTutorial) && Bool(j, "showTutorialButton", at, f.showTutorialButton) &&
               Bool(j, "showUpgradeButton", at, f.showUpgradeButton) && Bool(j, "showShopButton", at, f.showShopButton) &&
               Int(j, "numOfBeautyIncrease", at, -39, 39, f.numOfBeautyIncrease) &&
               Int(j, "numOfWeightIncrease", at, -100, 100, f.numOfWeightIncrease);
    }

    // Reads the piece length and the common width first, since the sections are measured in pieces
    // and take that width unless they give their own. Each section's height then follows from the
    // one before.
    bool ReadRoad(const Json& j, const std::string& at, RoadData& r) {
        if (!Object(j, at)) return false;
        if (!Fields(j, at, {"zAxisOrigin", "distanceBetween2Roads", "width", "sections"}, {"sections"})) return false;
        const float c = LevelFileLimits::kMaxCoordinate;
        float width = 8;
        if (!Real(j, "zAxisOrigin", at, -c, c, r.zAxisOrigin) ||
            !Real(j, "distanceBetween2Roads", at, 1, 100, r.distanceBetween2Roads) ||
            !Real(j, "width", at, 2, 2 * LevelFileLimits::kMaxSideways, width)) {
            return false;
        }
        const Json& sections = *Find(j, "sections");
        const std::string sat = at + ".sections";
        // An empty road is refused because Read takes the first section's height without a further
        // test when it checks the dead zone.
        if (!sections.is_array() || sections.empty()) return Fail(sat, "a non-empty array of road sections");
        if (sections.size() > LevelFileLimits::kMaxSections) {
            return Fail(sat, "at most " + std::to_string(LevelFileLimits::kMaxSections) + " sections");
        }
        float height = 0;  // a section starts where the last one ended
        for (size_t i = 0; i < sections.size(); ++i) {
            const Json& s = sections[i];
            const std::string sa = sat + "[" + std::to_string(i) + "]";
            RoadSection section;
            // Defaults go in before the fields are read, as Real leaves them alone when a field is
            // absent. If the last section ended at height 5, one without y starts at 5 too.
            section.y = height;
            section.width = width;
            if (!Object(s, sa) || !Fields(s, sa, {"length", "y", "yEnd", "width"}, {"length"})) return false;
            // A section must be at least one piece long, so it never rounds to zero pieces and its
            // length can be divided by.
            if (!Real(s, "length", sa, r.distanceBetween2Roads, c, section.length) || !Real(s, "y", sa, -1000, 1000, section.y)) {
                return false;
            }
            // This has to follow the reading of y: a section that gives only y = 3 is then flat at
            // 3, instead of sloping back to the height where the last one ended.
            section.yEnd = section.y;
            if (!Real(s, "yEnd", sa, -1000, 1000, section.yEnd) ||
                !Real(s, "width", sa, 2, 2 * LevelFileLimits::kMaxSideways, section.width)) {
                return false;
            }
            // With pieces of 10, a length of 30 gives 3 and passes, while 35 gives 3.5 and is
            // refused. The tolerance of a thousandth of a piece absorbs the rounding of floats.
            const float pieces = section.length / r.distanceBetween2Roads;
            if (std::fabs(pieces - std::round(pieces)) > 1e-3f) {
                return Fail(sa + ".length", "a whole number of pieces of " + Num(r.distanceBetween2Roads));
            }
            // Steeper than 1 in 2 and the ground check loses her.
            if (std::fabs(section.yEnd - section.y) > section.length * 0.5f) {
                // A section of length 20 that starts at height 0 may end anywhere from -10 to 10.
                // The limit applies to rising and falling sections alike.
                return Fail(sa + ".yEnd", "a height within " + Range(section.y - section.length * 0.5f,
                                                                     section.y + section.length * 0.5f) +
                                              " (a slope of at most 1 in 2)");
            }
            height = section.yEnd;
            r.sections.push_back(section);
        }
        // Counted once all sections are known, because a road can have few sections and still too
        // many pieces.
        if (r.PieceCount() > LevelFileLimits::kMaxPieces) {
            return Fail(sat, "at most " + std::to_string(LevelFileLimits::kMaxPieces) + " road pieces in all");
        }
        return true;
    }

    // Reads a slope and the path that leads on from it. Every z on the path must be beyond the one
    // before, beginning with the slope's own z.
    bool ReadSlope(const Json& j, const std::string& at, float roadStart, float roadEnd, SlopeData& s) {
        if (!Object(j, at) || !Fields(j, at, {"z", "dir", "path"}, {"z", "dir", "path"})) return false;
        static const std::pair<const char*, RoadDir> dirs[] = {
            {"Down", RoadDir::Down}, {"Up", RoadDir::Up}, {"None", RoadDir::None}};
        if (!Real(j, "z", at, roadStart, roadEnd, s.z) || !Enum(j, "dir", at, dirs, s.dir)) return false;
        const Json& path = *Find(j, "path");
        const std::string pat = at + ".path";
        // At least one point is needed, so a slope never has an empty path.
        if (!path.is_array() || path.empty() || path.size() > LevelFileLimits::kMaxPathPoints) {
            return Fail(pat, "an array of 1.." + std::to_string(LevelFileLimits::kMaxPathPoints) + " path points");
        }
        float lastZ = s.z;
        for (size_t i = 0; i < path.size(); ++i) {
            const std::string pa = pat + "[" + std::to_string(i) + "]";
            PathPointData p;
            if (!Object(path[i], pa) || !Fields(path[i], pa, {"z", "y"}, {"z", "y"})) return false;
            if (!Real(path[i], "z", pa, roadStart, roadEnd, p.z) || !Real(path[i], "y", pa, -1000, 1000, p.y)) return false;
            // Equal values are refused too: for a slope at 10, points at 15 and 20 pass, but 15
            // followed by 15 does not.
            if (!(p.z > lastZ)) return Fail(pa + ".z", "a number beyond the point before (" + Num(lastZ) + ")");
            lastZ = p.z;
            s.path.push_back(p);
        }
        return true;
    }

    // The kind is read first, as it decides which fields may and must follow: food and keys take
    // type, calo and energy, a lipstick takes beauty, and mud takes only its place.
    bool ReadPickup(const Json& j, const std::string& at, const RoadData& road, PickupData& p) {
        if (!Object(j, at)) return false;
        static const std::pair<const char*, PickupKind> kinds[] = {
            {"Lipstick", PickupKind::Lipstick},         {"FoodSizeS", PickupKind::FoodSizeS},
            {"FoodSizeM", PickupKind::FoodSizeM},       {"FoodSizeL", PickupKind::FoodSizeL},
            {"VeggiesSizeS", PickupKind::VeggiesSizeS}, {"VeggiesSizeM", PickupKind::VeggiesSizeM},
            {"VeggiesSizeL", PickupKind::VeggiesSizeL}, {"Key", PickupKind::Key},
            {"Mud", PickupKind::Mud}};
        // Fields has not run yet at this point and Enum accepts an absent key, so the kind's
        // presence needs a test of its own. Without it a pickup with no kind would pass as the
        // default one.
        if (!Find(j, "kind")) return Fail(at + ".kind", "a value (the field is required)");
        if (!Enum(j, "kind", at, kinds, p.kind)) return false;
        const std::optional<FoodType> foodType = FoodTypeOfKind(p.kind);
        if (foodType) {
            if (!Fields(j, at, {"kind", "type", "calo", "energy", "x", "y", "z"}, {"type", "calo", "energy", "x", "z"})) {
                return false;
            }
            static const std::pair<const char*, FoodType> types[] = {
                {"FastFood", FoodType::FastFood}, {"HealthFood", FoodType::HealthFood}, {"Key", FoodType::Key}};
            if (!Enum(j, "type", at, types, p.food.type)) return false;
            // The type is stated in the file as well as implied by the kind, and the two must
            // agree: a FoodSizeM marked HealthFood is refused with "FastFood" as the expected
            // type.
            if (p.food.type != *foodType) {
                const char* name = *foodType == FoodType::FastFood ? "FastFood"
                                   : *foodType == FoodType::HealthFood ? "HealthFood" : "Key";
                return Fail(at + ".type", std::string("\"") + name + "\" for a " + PickupKindName(p.kind));
            }
            int calo = 0, energy = 0;
            if (!Int(j, "calo", at, -100, 100, calo) || !Int(j, "energy", at, -100, 100, energy)) return false;
            p.food.calo = calo;
            p.food.energy = energy;
        } else if (p.kind == PickupKind::Lipstick) {
            if (!Fields(j, at, {"kind", "beauty", "x", "y", "z"}, {"beauty", "x", "z"})) return false;
            int beauty = 1;
            if (!Int(j, "beauty", at, -39, 39, beauty)) return false;
            p.beauty.beauty = beauty;
        } else if (!Fields(j, at, {"kind", "x", "y", "z"}, {"x", "z"})) {
            return false;
        }
        // z comes before x, because the range of x depends on the width of the section at that z.
        if (!Real(j, "z", at, road.StartZ(), road.EndZ(), p.place.z) || !Real(j, "y", at, -10, 50, p.place.y)) return false;
        const RoadSection* section = road.SectionAt(p.place.z);
        // On a road 8 wide, x runs from -4 to 4. The fallback is for a z at the far end: EndZ
        // counts whole pieces, so a last section slightly shorter than its pieces can end just
        // before it.
        const float half = section ? section->width * 0.5f : LevelFileLimits::kMaxSideways;
        return Real(j, "x", at, -half, half, p.place.x);
    }

    // The men field is required but may be an empty array. Speed and followFromStart keep their
    // defaults when absent.
    bool ReadFollowers(const Json& j, const std::string& at, const RoadData& road, FollowerGroupData& g) {
        if (!Object(j, at) || !Fields(j, at, {"speed", "followFromStart", "men"}, {"men"})) return false;
        if (!Real(j, "speed", at, 0.1f, 100, g.speed) || !Bool(j, "followFromStart", at, g.followFromStart)) return false;
        const Json& men = *Find(j, "men");
        const std::string mat = at + ".men";
        if (!men.is_array()) return Fail(mat, "an array");
        if (men.size() > LevelFileLimits::kMaxFollowers) {
            return Fail(mat, "at most " + std::to_string(LevelFileLimits::kMaxFollowers) + " entries");
        }
        for (size_t i = 0; i < men.size(); ++i) {
            const Json& m = men[i];
            const std::string ma = mat + "[" + std::to_string(i) + "]";
            FollowerManData man;
            if (!Object(m, ma) || !Fields(m, ma, {"x", "z"}, {"x", "z"})) return false;
            // As for a pickup, z is read first to find the section whose width limits x.
            if (!Real(m, "z", ma, road.StartZ(), road.EndZ(), man.z)) return false;
            const RoadSection* section = road.SectionAt(man.z);
            const float half = section ? section->width * 0.5f : LevelFileLimits::kMaxSideways;
            if (!Real(m, "x", ma, -half, half, man.x)) return false;
            g.men.push_back(man);
        }
        return true;
    }

    // Reads what all slots share, the kind, the place and the length, and then passes on to the
    // settings of that kind. The kind has to be known before its settings can be judged.
    bool ReadSlot(const Json& j, const std::string& at, float roadStart, float stopZ, ObstacleSlotData& s) {
        if (!Object(j, at) ||
            !Fields(j, at,
                    {"kind", "z", "length", "glass", "heavyWall", "hole", "horizontalBar", "mattressSeries", "secondFloor",
                     "bed", "hentaiMan"},
                    {"kind", "z", "length"})) {
            return false;
        }
        const Json& kind = *Find(j, "kind");
        std::string list;
        bool known = false;
        // The loop does not stop at a match, so the list is complete if the message is needed. The
        // is_string test also keeps get from throwing on a value of another type.
        for (const char* k : kObstacleKinds) {
            known = known || (kind.is_string() && kind.get<std::string>() == k);
            list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
        }
        if (!known) return Fail(at + ".kind", "one of " + list);
        s.kind = kind.get<std::string>();
        if (!Real(j, "z", at, roadStart, stopZ, s.z) || !Real(j, "length", at, 1, 500, s.length)) return false;
        // The room may end exactly on the stop line: with the line at 130, a slot at 100 may be 30
        // long but not 31.
        if (s.z + s.length > stopZ) return Fail(at + ".length", "a room that ends before the stop line");
        return ReadSlotSettings(j, at, s);
    }

    // The per-kind settings of a slot: only its own kind's, every place inside its room.
    bool ReadSlotSettings(const Json& j, const std::string& at, ObstacleSlotData& s) {
        // Pairs each settings field with the one kind that may carry it. A new kind with settings
        // needs a row here, or its settings would be accepted on a slot of another kind.
        static const char* const kSettings[][2] = {{"glass", "GlassPlatform"},     {"heavyWall", "HeavyWall"},
                                                   {"hole", "Hole"},                {"horizontalBar", "HorizontalBar"},
                                                   {"mattressSeries", "MattressSeries"}, {"secondFloor", "SecondFloor"},
                                                   {"bed", "BedTapTap"},            {"hentaiMan", "HentaiMan"}};
        for (const auto& [key, kind] : kSettings) {
            // A slot with the hole field must be of kind Hole. This is also what makes the
            // optional settings below present, as LayOutSlotSettings fills them in by kind.
            if (Find(j, key) && s.kind != kind) return Fail(at + "." + key, std::string("no such settings on a ") + s.kind + " slot");
        }
        if (!ReadWeightObstacle(j, at, s)) return false;
        const RoadSection* section = road_ ? road_->SectionAt(s.z) : nullptr;
        const float half = section ? section->width * 0.5f : LevelFileLimits::kMaxSideways;
        // Runs before the file's values are read, so every field the file leaves out keeps a
        // laid-out value, and the optionals followed with * below are filled.
        LayOutSlotSettings(s, half);
        const float from = s.z, to = s.z + s.length;
        // Places are given in world z, not as offsets from the slot, so a slot at 100 with length
        // 40 takes values from 100 to 140.
        auto inRoom = [&](const Json& o, const char* key, const std::string& where, float& out) {
            return Real(o, key, where, from, to, out);
        };
        if (const Json* m = Find(j, "mattressSeries")) {
            const std::string ma = at + ".mattressSeries";
            MattressSeriesSettings& ms = *s.mattressSeries;
            if (!Object(*m, ma) || !Fields(*m, ma, {"startZ", "mattresses", "landX", "landZ"}, {"startZ", "mattresses", "landZ"}) ||
                !inRoom(*m, "startZ", ma, ms.startZ) || !inRoom(*m, "landZ", ma, ms.landZ) ||
                !Real(*m, "landX", ma, -half, half, ms.landX)) {
                return false;
            }
            const Json& list = *Find(*m, "mattresses");
            const std::string la = ma + ".mattresses";
            if (!list.is_array() || list.empty() || list.size() > 32) return Fail(la, "an array of 1..32 mattresses");
            // The laid-out mattresses are removed here; otherwise the file's list would be added
            // behind them.
            ms.mattresses.clear();
            float last = ms.startZ;
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string ia = la + "[" + std::to_string(i) + "]";
                // A flat point: x is the place across the road and y holds the z along it.
                rw::vec2 p{0, 0};
                if (!Object(list[i], ia) || !Fields(list[i], ia, {"x", "z"}, {"x", "z"}) ||
                    !Real(list[i], "x", ia, -half, half, p.x) || !inRoom(list[i], "z", ia, p.y)) {
                    return false;
                }
                // Each jump must cover more than 2 units, counted from startZ for the first one.
                // With startZ at 104, the first mattress must lie beyond 106, and the next more
                // than 2 beyond that one.
                if (!(p.y > last + 2)) return Fail(ia + ".z", "a number more than 2 beyond the jump before (" + Num(last) + ")");
                last = p.y;
                ms.mattresses.push_back(p);
            }
            // The jump to the ground follows the same rule as the jumps between mattresses; last
            // is now the z of the final one.
            if (!(ms.landZ > last + 2)) return Fail(ma + ".landZ", "a number more than 2 beyond the last mattress (" + Num(last) + ")");
        }
        if (const Json* f = Find(j, "secondFloor")) {
            const std::string fa = at + ".secondFloor";
            SecondFloorSettings& sf = *s.secondFloor;
            // Each value is checked only against its own range or the room here. How the mattress,
            // the jump and the floor fit together is left to CheckSlotSettings, which needs all of
            // them.
            if (!Object(*f, fa) ||
                !Fields(*f, fa, {"mattressZ", "jumpLength", "floorY", "floorStartZ", "floorEndZ", "minWeightToPass"},
                        {"mattressZ", "floorStartZ", "floorEndZ"}) ||
                !inRoom(*f, "mattressZ", fa, sf.mattressZ) || !Real(*f, "jumpLength", fa, 5, 40, sf.jumpLength) ||
                !Real(*f, "floorY", fa, 3, 30, sf.floorY) || !inRoom(*f, "floorStartZ", fa, sf.floorStartZ) ||
                !inRoom(*f, "floorEndZ", fa, sf.floorEndZ) || !Int(*f, "minWeightToPass", fa, 0, 101, sf.minWeightToPass)) {
                return false;
            }
        }
        if (const Json* b = Find(j, "bed")) {
            const std::string ba = at + ".bed";
            BedSettings& bs = *s.bed;
            // A bed given in the file must name both its ends; the amounts and times keep the
            // values of BedSettings where they are absent.
            if (!Object(*b, ba) ||
                !Fields(*b, ba, {"z", "endZ", "plusAmount", "minusAmount", "timeOffset", "timeToLose"}, {"z", "endZ"}) ||
                !inRoom(*b, "z", ba, bs.z) || !inRoom(*b, "endZ", ba, bs.endZ) ||
                !Real(*b, "plusAmount", ba, 1, 800, bs.plusAmount) || !Real(*b, "minusAmount", ba, 0, 800, bs.minusAmount) ||
                !Real(*b, "timeOffset", ba, 0.02f, 10, bs.timeOffset) || !Real(*b, "timeToLose", ba, 0.5f, 60, bs.timeToLose)) {
                return false;
            }
        }
        if (const Json* h = Find(j, "hentaiMan")) {
            const std::string ha = at + ".hentaiMan";
            HentaiManSettings& hs = *s.hentaiMan;
            // z is required, so it replaces the laid-out one, which was worked out from the
            // default noticeDistance and would not fit another distance given here.
            if (!Object(*h, ha) || !Fields(*h, ha, {"x", "z", "moveSpeed", "noticeDistance"}, {"z"}) ||
                !Real(*h, "x", ha, -half, half, hs.x) || !inRoom(*h, "z", ha, hs.z) ||
                !Real(*h, "moveSpeed", ha, 0, 20, hs.moveSpeed) || !Real(*h, "noticeDistance", ha, 2, 60, hs.noticeDistance)) {
                return false;
            }
        }
        // Runs for slots without settings in the file too, so laid-out values have to pass the
        // same checks, and a room too short for its second floor is refused.
        return CheckSlotSettings(at, s);
    }

    // The orders inside a room that the values alone do not show.
    bool CheckSlotSettings(const std::string& at, const ObstacleSlotData& s) {
        const float to = s.z + s.length;
        if (const auto& sf = s.secondFloor) {
            const std::string fa = at + ".secondFloor";
            if (!(sf->floorStartZ > sf->mattressZ)) return Fail(fa + ".floorStartZ", "a number beyond mattressZ");
            if (!(sf->floorEndZ > sf->floorStartZ + 4)) return Fail(fa + ".floorEndZ", "a number more than 4 beyond floorStartZ");
            // A mattress at 103 with a jump of 12 lands at 115. With a floor from 111 to 126,
            // landings from 112 to 124 are accepted, which keeps her 1 unit clear of the near edge
            // and 2 of the far one.
            const float landing = sf->mattressZ + sf->jumpLength;
            if (landing < sf->floorStartZ + 1 || landing > sf->floorEndZ - 2) {
                return Fail(fa + ".jumpLength", "a jump from the mattress that lands on the floor (" +
                                                    Range(sf->floorStartZ + 1, sf->floorEndZ - 2) + ")");
            }
            // The jump off the floor is as long as the jump up to it. From a floor end at 126 with
            // a jump of 12 she lands at 138, which fits a room that ends at 140.
            if (sf->floorEndZ + sf->jumpLength > to) return Fail(fa + ".floorEndZ", "a floor whose jump down lands in the room");
        }
        if (const auto& b = s.bed) {
            if (!(b->endZ > b->z + 4)) return Fail(at + ".bed.endZ", "a number more than 4 beyond the bed's z");
        }
        // Room for the run-up and the landing around the gap, the glass or the water.
        const float needed = s.kind == "Hole" ? s.hole.gap + 12 : (s.kind == "GlassPlatform" || s.kind == "HorizontalBar") ? 18 : 0;
        // A gap of 6 needs a room of 18, the same as a glass floor or a bar. Other kinds need 0
        // here and pass. The 500 in the message is the longest room ReadSlot accepts.
        if (s.length < needed) return Fail(at + ".length", "a number within " + Range(needed, 500) + " (room for the " + s.kind + ")");
        return true;
    }

    // The values of a glass floor, a wall group, a hole or a bar (its slot's object of that name).
    bool ReadWeightObstacle(const Json& j, const std::string& at, ObstacleSlotData& s) {
        // These four settings are plain members of the slot, not optionals, so they hold their
        // defaults without a layout step. Each object may be empty, and only the fields it gives
        // are changed.
        if (const Json* o = Find(j, "glass")) {
            const std::string ga = at + ".glass";
            GlassSettings& g = s.glass;
            if (!Object(*o, ga) || !Fields(*o, ga, {"weightToStartBreaking", "weightToFall", "spawnBreakingFxInterval"}, {}) ||
                !Int(*o, "weightToStartBreaking", ga, 0, 100, g.weightToStartBreaking) ||
                !Int(*o, "weightToFall", ga, 0, 100, g.weightToFall) ||
                !Real(*o, "spawnBreakingFxInterval", ga, 0.05f, 10, g.spawnBreakingFxInterval)) {
                return false;
            }
            // Compares the two values in effect, from the file or by default, so it has to follow
            // the reading of both. Raising weightToStartBreaking alone can fail here against the
            // default weightToFall.
            if (g.weightToFall < g.weightToStartBreaking) {
                return Fail(ga + ".weightToFall", "a whole number within " + std::to_string(g.weightToStartBreaking) +
                                                      "..100 (not below weightToStartBreaking)");
            }
        }
        if (const Json* o = Find(j, "heavyWall")) {
            const std::string wa = at + ".heavyWall";
            WallSettings& w = s.wall;
            if (!Object(*o, wa) || !Fields(*o, wa, {"walls", "decreasedWeight", "timeBetweenDecrease"}, {}) ||
                !Int(*o, "decreasedWeight", wa, 1, 100, w.decreasedWeight) ||
                !Real(*o, "timeBetweenDecrease", wa, 0.05f, 10, w.timeBetweenDecrease)) {
                return false;
            }
            // Without a list the default walls stay; a list given in the file replaces them as a
            // whole and must hold at least one wall.
            if (const Json* walls = Find(*o, "walls")) {
                const std::string la = wa + ".walls";
                if (!walls->is_array() || walls->empty() || walls->size() > 5) return Fail(la, "an array of 1..5 walls");
                w.walls.clear();
                for (size_t i = 0; i < walls->size(); ++i) {
                    const std::string ia = la + "[" + std::to_string(i) + "]";
                    WallSettings::Wall wall;
                    if (!Object((*walls)[i], ia) || !Fields((*walls)[i], ia, {"x", "weight"}, {"x", "weight"}) ||
                        !Real((*walls)[i], "x", ia, -LevelFileLimits::kMaxSideways, LevelFileLimits::kMaxSideways, wall.x) ||
                        !Int((*walls)[i], "weight", ia, 0, 1000, wall.weight)) {
                        return false;
                    }
                    w.walls.push_back(wall);
                }
            }
        }
        // The gap read here also sets the shortest room allowed: CheckSlotSettings later asks for
        // the gap plus 12.
        if (const Json* o = Find(j, "hole")) {
            const std::string ha = at + ".hole";
            HoleSettings& h = s.hole;
            if (!Object(*o, ha) || !Fields(*o, ha, {"maxWeightToPass", "jumpForce", "jumpDuration", "gap"}, {}) ||
                !Int(*o, "maxWeightToPass", ha, 0, 100, h.maxWeightToPass) || !Real(*o, "jumpForce", ha, 0, 20, h.jumpForce) ||
                !Real(*o, "jumpDuration", ha, 0.2f, 5, h.jumpDuration) || !Real(*o, "gap", ha, 3, 60, h.gap)) {
                return false;
            }
        }
        if (const Json* o = Find(j, "horizontalBar")) {
            const std::string ba = at + ".horizontalBar";
            if (!Object(*o, ba) || !Fields(*o, ba, {"fragments"}, {}) || !Int(*o, "fragments", ba, 1, 20, s.bar.fragments)) {
                return false;
            }
        }
        return true;
    }

    // A point [x, y, z] of the end area.
    bool Point(const Json& v, const std::string& at, rw::vec3& out) {
        // Takes the value itself instead of an object and a key, so it serves both the entries of
        // an array and, through PointField, single fields.
        const float c = LevelFileLimits::kMaxCoordinate;
        const std::string expected = "[x, y, z] with each number within " + Range(-c, c);
        if (!v.is_array() || v.size() != 3) return Fail(at, expected);
        for (int i = 0; i < 3; ++i) {
            const double d = v[i].is_number() ? v[i].get<double>() : NAN;
            if (!std::isfinite(d) || d < -c || d > c) return Fail(at, expected);
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    // An absent point passes and leaves out unchanged. Points that must be there are enforced by
    // the required list of the caller's Fields.
    bool PointField(const Json& object, const char* key, const std::string& at, rw::vec3& out) {
        const Json* v = Find(object, key);
        return !v || Point(*v, Join(at, key), out);
    }
    // The limits are for the file's list alone. Entries are added to out without clearing it, and
    // the message for a bad one names its index.
    bool Points(const Json& object, const char* key, const std::string& at, size_t min, size_t max,
                std::vector<rw::vec3>& out) {
        const Json* v = Find(object, key);
        if (!v) return true;
        const std::string la = Join(at, key);
        if (!v->is_array() || v->size() < min || v->size() > max) {
            return Fail(la, "an array of " + std::to_string(min) + ".." + std::to_string(max) + " points [x, y, z]");
        }
        for (size_t i = 0; i < v->size(); ++i) {
            rw::vec3 p{0};
            if (!Point((*v)[i], la + "[" + std::to_string(i) + "]", p)) return false;
            out.push_back(p);
        }
        return true;
    }

    bool ReadStoryMan(const Json& j, const std::string& at, StoryManData& m) {
        if (!Object(j, at) || !Fields(j, at, {"start", "standPoint", "look"}, {"start", "standPoint"})) return false;
        return PointField(j, "start", at, m.start) && PointField(j, "standPoint", at, m.standPoint) &&
               Int(j, "look", at, 0, 99, m.look);
    }

    // A story comes in two shapes, chosen by its kind. A staged one gives a name and a stage, with
    // an optional yaw. The others give her stand point and either a group of men or a single
    // suitor, both of which end up in men.
    bool ReadStory(const Json& j, const std::string& at, StoryStageData& s) {
        if (!Object(j, at)) return false;
        const Json* kind = Find(j, "kind");
        std::string kinds;
        for (const auto& k : kStoryKinds) kinds += (kinds.empty() ? "\"" : ", \"") + std::string(k.name) + "\"";
        if (!kind) return Fail(at + ".kind", "a value (the field is required)");
        const StoryKindInfo* info = kind->is_string() ? FindStoryKind(kind->get<std::string>()) : nullptr;
        if (!info) return Fail(at + ".kind", "one of " + kinds);
        // Stored from the table, so later calls of FindStoryKind with this kind find an entry.
        s.kind = info->name;
        if (info->staged) {
            // The template brings the rest: her place on the stage, the props and the extras.
            if (!Fields(j, at, {"name", "kind", "stage", "yaw"}, {"name", "kind", "stage"})) return false;
            const Json& name = *Find(j, "name");
            if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().size() > 64) {
                return Fail(at + ".name", "a name of 1..64 characters");
            }
            s.name = name.get<std::string>();
            if (!PointField(j, "stage", at, s.stage)) return false;
            // A staged story has no stand point of its own in the file; the stage's place stands
            // in for it.
            s.playerStandPoint = s.stage;
            return Real(j, "yaw", at, -360, 360, s.yaw);
        }
        // Only the key that fits the kind goes into the list of known fields, so a suitor in a
        // story with admirers is refused as an unknown field.
        const char* menKey = info->admirers ? "men" : "suitor";
        if (!Fields(j, at, {"name", "kind", "stage", "playerStandPoint", menKey}, {"name", "kind", "playerStandPoint", menKey})) {
            return false;
        }
        const Json& name = *Find(j, "name");
        if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().size() > 64) {
            return Fail(at + ".name", "a name of 1..64 characters");
        }
        s.name = name.get<std::string>();
        if (!PointField(j, "stage", at, s.stage) || !PointField(j, "playerStandPoint", at, s.playerStandPoint)) return false;
        const Json& men = *Find(j, menKey);
        if (info->admirers) {
            const std::string ma = at + ".men";
            // An empty group is a sound story: she dances alone.
            if (!men.is_array() || men.size() > LevelFileLimits::kMaxStoryMen) {
                return Fail(ma, "an array of at most " + std::to_string(LevelFileLimits::kMaxStoryMen) + " men");
            }
            for (size_t i = 0; i < men.size(); ++i) {
                StoryManData m;
                if (!ReadStoryMan(men[i], ma + "[" + std::to_string(i) + "]", m)) return false;
                s.men.push_back(m);
            }
            return true;
        }
        // The suitor becomes the only man of the story, so code that goes through men handles both
        // shapes.
        StoryManData suitor;
        if (!ReadStoryMan(men, at + ".suitor", suitor)) return false;
        s.men.push_back(suitor);
        return true;
    }

    // A list of story names, each a staged story; the ugly lists must not be empty and hold only
    // stories that can be set up before she lands.
    bool StoryNames(const Json& e, const char* key, const std::string& at, const EndAreaData& a,
                    std::vector<std::string>& out) {
        // ReadEndArea lists these keys as required, so v is not null here. The same holds for
        // BeautyList.
        const Json* v = Find(e, key);
        const std::string la = Join(at, key);
        if (!v->is_array() || v->empty() || v->size() > LevelFileLimits::kMaxStories) {
            return Fail(la, "an array of 1.." + std::to_string(LevelFileLimits::kMaxStories) + " story names");
        }
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string ia = la + "[" + std::to_string(i) + "]";
            const Json& n = (*v)[i];
            // An entry that is not a string gets the same message as an unknown name. The lookup
            // is in a.stories, which must be complete by now.
            const StoryStageData* story = n.is_string() ? a.Story(n.get<std::string>()) : nullptr;
            if (!story) return Fail(ia, "the name of a story in endArea.stories");
            // Followed without a null test because ReadStory took the kind from the same table.
            if (!FindStoryKind(story->kind)->supportsSetup) {
                return Fail(ia, "a story that can be set up before she lands (" + story->kind + " cannot)");
            }
            out.push_back(story->name);
        }
        return true;
    }

    // Unlike StoryNames this does not ask for a kind that supports setup. Each entry brings a path
    // as well, with at least two points so that it has a start and an end.
    bool BeautyList(const Json& e, const char* key, const std::string& at, const EndAreaData& a,
                    std::vector<BeautyStoryData>& out) {
        const Json* v = Find(e, key);
        const std::string la = Join(at, key);
        if (!v->is_array() || v->empty() || v->size() > LevelFileLimits::kMaxStories) {
            return Fail(la, "an array of 1.." + std::to_string(LevelFileLimits::kMaxStories) + " beauty stories");
        }
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string ia = la + "[" + std::to_string(i) + "]";
            const Json& j = (*v)[i];
            BeautyStoryData b;
            if (!Object(j, ia) || !Fields(j, ia, {"story", "path"}, {"story", "path"})) return false;
            const Json& n = *Find(j, "story");
            if (!n.is_string() || !a.Story(n.get<std::string>())) {
                return Fail(ia + ".story", "the name of a story in endArea.stories");
            }
            b.story = n.get<std::string>();
            if (!Points(j, "path", ia, 2, LevelFileLimits::kMaxWayPoints, b.path)) return false;
            out.push_back(std::move(b));
        }
        return true;
    }

    // The wheel must always stop and hand back an index both beauty lists hold: rates that add up
    // to at least 1, and each sector that can win (and the sector the needle stops in for its
    // value: the last one with it) more than 10 degrees wide within the swing.
    bool ReadWheel(const Json& j, const std::string& at, const EndAreaData& a, WheelData& w) {
        if (!Object(j, at) || !Fields(j, at, {"limitedAngle", "rotatingSpeed", "sectors"}, {"sectors"})) return false;
        if (!Real(j, "limitedAngle", at, 10, 180, w.limitedAngle) ||
            !Real(j, "rotatingSpeed", at, 0.1f, 30, w.rotatingSpeed)) {
            return false;
        }
        const Json& sectors = *Find(j, "sectors");
        const std::string sat = at + ".sectors";
        if (!sectors.is_array() || sectors.empty() || sectors.size() > LevelFileLimits::kMaxSectors) {
            return Fail(sat, "an array of 1.." + std::to_string(LevelFileLimits::kMaxSectors) + " sectors");
        }
        // A value has to be a valid index in both lists, so the shorter one decides: with 5
        // stories in one and 4 in the other, values run from 0 to 3. Both are read, and not empty,
        // before the wheel.
        const int lists = static_cast<int>(std::min(a.beautyFat.size(), a.beautyThin.size()));
        long sum = 0;
        for (size_t i = 0; i < sectors.size(); ++i) {
            const std::string sa = sat + "[" + std::to_string(i) + "]";
            const Json& s = sectors[i];
            WheelSectorData d;
            if (!Object(s, sa) || !Fields(s, sa, {"from", "to", "value", "rate"}, {"from", "to", "value", "rate"})) {
                return false;
            }
            if (!Real(s, "from", sa, -180, 180, d.from) || !Real(s, "to", sa, -180, 180, d.to) ||
                !Int(s, "rate", sa, 0, 10000, d.rate)) {
                return false;
            }
            if (!Int(s, "value", sa, 0, lists - 1, d.value)) {
                // Reading stops at the first fault, so error_ holds the message Int has just
                // written, and the reason for the range is added to it.
                error_ += " (an index of both beauty lists)";
                return false;
            }
            sum += d.rate;
            w.sectors.push_back(d);
        }
        if (sum < 1) return Fail(sat, "rates that add up to at least 1");
        for (size_t i = 0; i < w.sectors.size(); ++i) {
            // A sector with rate 0 is never drawn, so its width does not matter unless the needle
            // stops in it on behalf of another sector with the same value.
            if (w.sectors[i].rate < 1) continue;
            // The needle stops in the last sector of the drawn value.
            size_t stop = i;
            // With sector values 0, 1, 0, drawing the first sector makes the needle stop in the
            // third, so stop becomes 2 for i = 0.
            for (size_t k = 0; k < w.sectors.size(); ++k) {
                if (w.sectors[k].value == w.sectors[i].value) stop = k;
            }
            // Both the drawn sector and the one the needle stops in are checked; when they are the
            // same, the second pass repeats the first.
            for (size_t k : {i, stop}) {
                const WheelSectorData& s = w.sectors[k];
                const std::string sa = sat + "[" + std::to_string(k) + "]";
                // Exactly 10 is not enough: a sector from -30 to -20 is refused. One whose to lies
                // below its from has a negative width and fails here as well.
                if (!(s.to - s.from > 10)) {
                    return Fail(sa + ".to", "a sector more than 10 degrees wide (from " + Num(s.from) + "), or the needle never stops in it");
                }
                // With a limitedAngle of 90, a sector that begins at -100 is refused, as part of
                // it lies beyond the swing.
                if (s.from < -w.limitedAngle || s.to > w.limitedAngle) {
                    return Fail(sa, "a sector within the swing " + Range(-w.limitedAngle, w.limitedAngle) + " degrees");
                }
            }
        }
        return true;
    }

    // Goes from the places to the stories, then to the lists that name them, and last to the
    // wheel, whose values are indices in the beauty lists. Changing this order would make the
    // lookups fail on lists still empty.
    bool ReadEndArea(const Json& e, const std::string& at, EndAreaData& a) {
        if (!Object(e, at)) return false;
        if (!Fields(e, at, {"towerParent", "towerMan", "rankMarks", "platformSize", "loseEndScreen", "winEndScreen",
                            "finalPosition", "curtain", "fatWay", "thinWay", "fatSign", "thinSign", "signInterval",
                            "stories", "uglyLowerFat", "uglyLowerThin", "uglyUpperFat", "uglyUpperThin", "beautyFat",
                            "beautyThin", "wheel"},
                    {"towerParent", "rankMarks", "loseEndScreen", "winEndScreen", "finalPosition", "curtain", "fatWay",
                     "thinWay", "fatSign", "thinSign", "stories", "uglyLowerFat", "uglyLowerThin", "uglyUpperFat",
                     "uglyUpperThin", "beautyFat", "beautyThin", "wheel"})) {
            return false;
        }
        a.present = true;
        // Fewer than three marks and the rank jump's fallback mark (count - 3) does not exist.
        if (!PointField(e, "towerParent", at, a.towerParent) || !PointField(e, "towerMan", at, a.towerMan) ||
            !Points(e, "rankMarks", at, 3, LevelFileLimits::kMaxRankMarks, a.rankMarks) ||
            !PointField(e, "platformSize", at, a.platformSize) ||
            !PointField(e, "loseEndScreen", at, a.loseEndScreen) || !PointField(e, "winEndScreen", at, a.winEndScreen) ||
            !PointField(e, "finalPosition", at, a.finalPosition) || !PointField(e, "curtain", at, a.curtain) ||
            !Points(e, "fatWay", at, 2, LevelFileLimits::kMaxWayPoints, a.fatWay) ||
            !Points(e, "thinWay", at, 2, LevelFileLimits::kMaxWayPoints, a.thinWay) ||
            !PointField(e, "fatSign", at, a.fatSign) || !PointField(e, "thinSign", at, a.thinSign) ||
            !Real(e, "signInterval", at, 0.05f, 10, a.signInterval)) {
            return false;
        }
        // PointField admits negative coordinates, which make no sense for a size, so each side
        // gets a range of its own. A default size is checked too when the field is absent.
        for (int i = 0; i < 3; ++i) {
            if (!(a.platformSize[i] >= 0.1f && a.platformSize[i] <= 100)) {
                return Fail(at + ".platformSize", "[x, y, z] with each number within 0.1..100");
            }
        }
        const Json& stories = *Find(e, "stories");
        const std::string sat = at + ".stories";
        if (!stories.is_array() || stories.empty() || stories.size() > LevelFileLimits::kMaxStories) {
            return Fail(sat, "an array of 1.." + std::to_string(LevelFileLimits::kMaxStories) + " stories");
        }
        for (size_t i = 0; i < stories.size(); ++i) {
            StoryStageData s;
            const std::string sa = sat + "[" + std::to_string(i) + "]";
            if (!ReadStory(stories[i], sa, s)) return false;
            // Names must be unique because Story returns the first match and a second story of
            // that name could not be reached. The test comes before push_back, or each story would
            // find itself.
            if (a.Story(s.name)) return Fail(sa + ".name", "a name no other story has (\"" + s.name + "\" is taken)");
            a.stories.push_back(std::move(s));
        }
        // && runs from left to right, which puts both beauty lists ahead of the wheel, and leaves
        // the rest unread after a fault.
        return StoryNames(e, "uglyLowerFat", at, a, a.uglyLowerFat) &&
               StoryNames(e, "uglyLowerThin", at, a, a.uglyLowerThin) &&
               StoryNames(e, "uglyUpperFat", at, a, a.uglyUpperFat) &&
               StoryNames(e, "uglyUpperThin", at, a, a.uglyUpperThin) && BeautyList(e, "beautyFat", at, a, a.beautyFat) &&
               BeautyList(e, "beautyThin", at, a, a.beautyThin) && ReadWheel(*Find(e, "wheel"), at + ".wheel", a, a.wheel);
    }

    const std::string& source_;
    std::string error_;
    // Points into the level being read, so it is good only during Read; it is null until the road
    // is done.
    const RoadData* road_ = nullptr;
};

// Given to the file reader and to the parser alike, so text handed straight to ParseLevel is
// parsed under the same limits as a file.
const rw::ContentJsonLimits kLimits{LevelFileLimits::kMaxBytes, LevelFileLimits::kMaxDepth};

}  // namespace

// On failure the result is empty and error holds one message; on success error is left empty. A
// partly read level is dropped with the local variable.
std::optional<LevelData> ParseLevel(std::string_view text, const std::string& source, std::string& error) {
    error.clear();
    std::optional<Json> doc = rw::ParseContentJson(text, source, kLimits, error);
    if (!doc) return std::nullopt;
    LevelData level;
    // The rule checks put this name at the head of their messages, so it is stored with the level.
    level.source = source;
    LevelReader reader(source);
    if (!reader.Read(*doc, level)) {
        error = reader.error();
        return std::nullopt;
    }
    return level;
}

// The path as text becomes the level's source, so errors from parsing and problems from the rule
// checks name the file.
std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> text = rw::ReadContentFile(file, kLimits, error);
    if (!text) return std::nullopt;
    return ParseLevel(*text, file.string(), error);
}

// Fills in only settings that are still missing, so a slot that has them is left as it is and a
// second call changes nothing. Slots of other kinds are not touched.
void LayOutSlotSettings(ObstacleSlotData& s, float roadHalfWidth) {
    // The side lanes lie 2.5 from the middle, or closer on a narrow road to stay 1.5 from its
    // edge. A half width of 4 gives 2.5, one of 3 gives 1.5, and one of 1 gives 0, which puts all
    // lanes in the middle.
    const float lane = std::min(2.5f, std::max(0.0f, roadHalfWidth - 1.5f));
    const float end = s.z + s.length;
    if (s.kind == "MattressSeries" && !s.mattressSeries) {
        // A start mattress, landing mattresses about 12 apart across the lanes, ground at the end.
        MattressSeriesSettings m;
        m.startZ = s.z + 4;
        m.landZ = end - 4;
        // For a slot at 100 with length 60, the jumps run from 104 to 156. 52 / 12 is cut to 4,
        // less 1 makes 3 mattresses, and the step is 52 / 4 = 13, so they lie at 117, 130 and 143.
        // A short room still gets one.
        const int count = std::max(1, static_cast<int>((m.landZ - m.startZ) / 12.0f) - 1);
        const float step = (m.landZ - m.startZ) / static_cast<float>(count + 1);
        // The index (i + 1) % 3 takes the lanes in the order left, right, middle, so the first
        // mattress is not straight ahead of the start in the middle lane.
        const float lanes[] = {0, -lane, lane};
        for (int i = 0; i < count; ++i) m.mattresses.push_back({lanes[(i + 1) % 3], m.startZ + step * static_cast<float>(i + 1)});
        s.mattressSeries = m;
    }
    if (s.kind == "SecondFloor" && !s.secondFloor) {
        SecondFloorSettings f;
        f.mattressZ = s.z + 3;
        // The floor begins 4 units before her landing. With a jump of 12 in a slot from 0 to 40,
        // the mattress is at 3, she lands at 15, and the floor runs from 11 to 26, so the jump
        // down ends at 38, 2 units before the room does.
        f.floorStartZ = f.mattressZ + f.jumpLength - 4;
        // At least 8 units of floor remain in a short room, so the landing keeps its margins; the
        // jump down may then leave the room, and CheckSlotSettings refuses the slot.
        f.floorEndZ = std::max(f.floorStartZ + 8, end - f.jumpLength - 2);
        s.secondFloor = f;
    }
    if (s.kind == "BedTapTap" && !s.bed) {
        BedSettings b;
        b.z = s.z + 4;
        // Normally the bed's endZ is 4 units before the room's end: a slot at 100 with length 30
        // gives 104 and 126. The minimum of 5 satisfies the check that asks for more than 4.
        b.endZ = std::max(b.z + 5, end - 4);
        s.bed = b;
    }
    if (s.kind == "HentaiMan" && !s.hentaiMan) {
        HentaiManSettings h;
        // Puts him 2 units farther from the room's entry than he can notice, so she is outside his
        // distance when she enters. In a room shorter than that he is placed at its end.
        h.z = std::min(end, s.z + h.noticeDistance + 2);
        s.hentaiMan = h;
    }
}

// Only builds the path; whether the file exists shows when it is loaded.
std::filesystem::path LevelFilePath(const std::filesystem::path& dir, int sceneLevel) {
    return dir / ("MapLevel" + std::to_string(sceneLevel) + ".json");
}

namespace {

// Weights 0..100 she may have.
using Weights = std::bitset<101>;

// The food of one row across the road: what each item adds, and whether she can run the row
// without eating, well clear of every item.
struct FoodRow {
    // The z of the row's first item. Items that join the row later do not move it.
    float z = 0;
    std::vector<int> calories;
    bool skippable = true;
};

// Picks out the food, sorts it along the track, joins items that lie close together into rows, and
// then decides for each row whether she can pass it without eating. The result is in track order,
// which CheckWeightPuzzle relies on.
std::vector<FoodRow> FoodRows(const LevelData& l) {
    std::vector<const PickupData*> food;
    for (const PickupData& p : l.pickups) {
        // Keys are left out although their data has a calo field, so only the six food kinds
        // change the weight in this check.
        if (p.kind != PickupKind::Key && p.kind != PickupKind::Lipstick && p.kind != PickupKind::Mud) food.push_back(&p);
    }
    // The file may list pickups in any order, while the grouping below compares each item only
    // with the latest row.
    std::sort(food.begin(), food.end(), [](auto* a, auto* b) { return a->place.z < b->place.z; });
    std::vector<FoodRow> rows;
    std::vector<std::vector<float>> xs;
    for (const PickupData* p : food) {
        // The distance is taken from the row's first item, so a row cannot grow without end: items
        // at 10 and 11.2 share a row, but one at 12 is 2 from the first and starts a new one.
        if (rows.empty() || p->place.z - rows.back().z > 1.5f) {
            rows.push_back({p->place.z, {}, true});
            xs.emplace_back();
        }
        rows.back().calories.push_back(p->food.calo);
        xs.back().push_back(p->place.x);
    }
    // Her body and a food's trigger touch within 1.05 of each other; a runner keeps 0.35 more.
    constexpr float kClear = 1.4f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RoadSection* section = l.road.SectionAt(rows[i].z);
        // She keeps half a unit from the road's edge, which leaves -3.5..3.5 on a road 8 wide.
        // That width is also assumed where no section is found.
        const float half = (section ? section->width : 8) * 0.5f - 0.5f;
        // If there is a clear place at all, there is one at the road's edge or exactly 1.4 beside
        // an item, so testing these places is enough. With half at 3.5 and items at -2.5, 0 and
        // 2.5 none of them is clear, while a single item at 0 leaves both edges free.
        std::vector<float> edges{-half, half};
        for (float x : xs[i]) edges.insert(edges.end(), {x - kClear, x + kClear});
        rows[i].skippable = std::any_of(edges.begin(), edges.end(), [&](float x) {
            // The small tolerance is needed because a place computed as exactly 1.4 from an item
            // can come out a little closer in floats.
            return std::abs(x) <= half + 1e-3f &&
                   std::all_of(xs[i].begin(), xs[i].end(), [&](float f) { return std::abs(f - x) >= kClear - 1e-3f; });
        });
    }
    return rows;
}

// Every weight she can have after the rows [begin, end), one food a row at most, from any of now.
Weights Reach(Weights now, const std::vector<FoodRow>& rows, size_t begin, size_t end) {
    // Each pass turns the weights before a row into those after it. From 95, a row that can be
    // skipped and holds +10 and -20 gives 95, 100 and 75. With begin equal to end the set comes
    // back unchanged.
    for (size_t r = begin; r < end; ++r) {
        Weights next;
        for (int v = 0; v <= 100; ++v) {
            if (!now.test(static_cast<size_t>(v))) continue;
            // Where the row cannot be skipped, her old weight is dropped, and she goes on only
            // with what one of its items makes of it.
            if (rows[r].skippable) next.set(static_cast<size_t>(v));
            // The sum is held within 0..100, which is the scale of her weight and also keeps the
            // index inside the bitset.
            for (int c : rows[r].calories) next.set(static_cast<size_t>(std::clamp(v + c, 0, 100)));
        }
        now = next;
    }
    return now;
}

// Cuts the band to 0..100 so that it fits the bitset: 40..200 becomes 40..100. A band whose min is
// above its max gives an empty set.
Weights BandSet(WeightBand band) {
    Weights b;
    for (int v = std::max(0, band.min); v <= std::min(100, band.max); ++v) b.set(static_cast<size_t>(v));
    return b;
}

// The obstacles that ask for a weight, in track order: where, what they let through, and for a
// wall group what each wall takes.
struct WeightLimit {
    // Points into the level's own slots, so the level must outlive the limit.
    const ObstacleSlotData* slot = nullptr;
    WeightBand must;
    // Empty for anything but a wall group; CheckWeightPuzzle tells the two cases apart by that.
    std::vector<int> wallCosts;
};

// Kinds that ask for no weight, such as a mattress series or a bed, are skipped by the final else,
// and so is a wall group without walls.
std::vector<WeightLimit> WeightLimits(const LevelData& l) {
    std::vector<WeightLimit> limits;
    for (const ObstacleSlotData& s : l.obstacleSlots) {
        WeightLimit limit{&s, {}, {}};
        if (s.kind == "GlassPlatform") limit.must = WeightRules::Glass(s.glass.weightToStartBreaking);
        else if (s.kind == "Hole") limit.must = WeightRules::Hole(s.hole.maxWeightToPass);
        else if (s.kind == "HorizontalBar") limit.must = WeightRules::Bar();
        else if (s.kind == "SecondFloor" && s.secondFloor) limit.must = WeightRules::SecondFloor(s.secondFloor->minWeightToPass);
        else if (s.kind == "HeavyWall" && !s.wall.walls.empty()) {
            // Any one wall will do, so the cheapest sets the lower limit: costs of 30, 50 and 80
            // ask for a weight from 30 to 100.
            for (const auto& w : s.wall.walls) limit.wallCosts.push_back(WeightRules::WallCost(w.weight, s.wall.decreasedWeight));
            limit.must = {std::min(100, *std::min_element(limit.wallCosts.begin(), limit.wallCosts.end())), 100};
        } else continue;
        limits.push_back(limit);
    }
    // The slots come in file order, but the weights have to be followed in the order she meets the
    // obstacles.
    std::sort(limits.begin(), limits.end(), [](auto& a, auto& b) { return a.slot->z < b.slot->z; });
    return limits;
}

}  // namespace

// Follows her from obstacle to obstacle. For each one it takes the food rows since the last, finds
// which weights can get her inside the limit, and reports when some choice has none that can. What
// she can arrive with then becomes the set of choices for the next stretch.
std::vector<std::string> CheckWeightPuzzle(const LevelData& l) {
    std::vector<std::string> problems;
    const std::vector<FoodRow> rows = FoodRows(l);
    // Each choice she has on leaving an obstacle: the weights one of which she can pick (a wall
    // group: one per wall she gets through; anything else: the weight she came with).
    std::vector<Weights> choices(1);
    // Starts from the game's default weight, not from the weight the level file may give the
    // player.
    choices[0].set(static_cast<size_t>(GameConfig::DEFAULT_START_WEIGHT));
    float from = l.player.start.z;
    std::string after = "the start";
    for (const WeightLimit& limit : WeightLimits(l)) {
        const float z = limit.slot->z;
        // The rows that count lie strictly between the end of the last obstacle, or the start, and
        // the front of this one. Food inside an obstacle's room is left out.
        size_t begin = 0, end = 0;
        while (begin < rows.size() && rows[begin].z <= from) ++begin;
        end = begin;
        while (end < rows.size() && rows[end].z < z) ++end;
        const Weights band = BandSet(limit.must);
        Weights arrive;
        int stuck = -1;
        // Every choice has to work, but within a choice one good weight is enough, since she can
        // pick it by choosing her wall.
        for (const Weights& choice : choices) {
            bool met = false;
            int first = -1;
            for (int w = 0; w <= 100; ++w) {
                if (!choice.test(static_cast<size_t>(w))) continue;
                if (first < 0) first = w;
                // Inside the limit with the last row still to come, so it is not all on one late
                // row, and a way through that row that keeps her inside.
                Weights start;
                start.set(static_cast<size_t>(w));
                // Marks the last row of the stretch. Without rows it equals end, both steps below
                // leave the weight unchanged, and the test is only whether it already fits.
                const size_t last = end > begin ? end - 1 : end;
                // From 60 with a limit of 0..40, two rows of -20 pass: the first brings her to 40,
                // and the second can be skipped or eaten. A single row of -20 fails, although it
                // would end at 40, because she is still at 60 before it.
                const Weights there = Reach(Reach(start, rows, begin, last) & band, rows, last, end) & band;
                if (there.none()) continue;
                met = true;
                // Once a weight has passed, all the fitting weights it can arrive with are kept,
                // including those reached only on the last row, so the next stretch is tested from
                // each of them.
                arrive |= Reach(start, rows, begin, end) & band;
            }
            // Only the first failing choice is kept, by its lowest weight, so an obstacle adds at
            // most one problem.
            if (!met && stuck < 0) stuck = first;
        }
        if (stuck >= 0) {
            problems.push_back(l.source + ": from weight " + std::to_string(stuck) + " after " + after +
                               ", the food rows before the " + limit.slot->kind + " at z " +
                               std::to_string(static_cast<int>(z)) + " cannot bring her to " +
                               std::to_string(limit.must.min) + ".." + std::to_string(limit.must.max) +
                               " with a row to spare");
        }
        choices.clear();
        // Each arriving weight becomes a choice of its own, as she must be able to go on from any
        // of them.
        for (int w = 0; w <= 100; ++w) {
            if (!arrive.test(static_cast<size_t>(w))) continue;
            Weights leave;
            if (limit.wallCosts.empty()) leave.set(static_cast<size_t>(w));
            for (int cost : limit.wallCosts) {
                // Walls she cannot afford are left out. Arriving with 60 at costs of 30, 50 and
                // 80, she leaves with 30 or 10, and the next stretch needs to work from only one
                // of these.
                if (cost <= w) leave.set(static_cast<size_t>(w - cost));
            }
            if (leave.any()) choices.push_back(leave);
        }
        if (choices.empty()) break;  // reported above
        // The next stretch begins where this room ends, which keeps its own food out of the count.
        from = z + limit.slot->length;
        after = "the " + limit.slot->kind + " at z " + std::to_string(static_cast<int>(z));
    }
    return problems;
}

// These rules concern how a level plays, not whether its file can be read, so a level that breaks
// them still loads. All problems are gathered, each headed by the level's source.
std::vector<std::string> CheckLevelRules(const LevelData& l) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& text) { problems.push_back(l.source + ": " + text); };
    const float seconds = l.RunLength() / GameConfig::RUN_SPEED;
    if (seconds < 30 || seconds > 50) {
        problem("the run from the start to the stop line takes " + std::to_string(static_cast<int>(std::lround(seconds))) +
                " s at the run speed; expected 30..50 s");
    }
    // 39 is the highest beauty the reader accepts for her, so the lipstick alone has to be enough
    // to raise her from 0 to the top.
    if (l.LipstickBeauty() < 39) {
        problem("the lipstick is worth " + std::to_string(l.LipstickBeauty()) + " beauty; expected at least 39");
    }
    const int keys = l.Count(PickupKind::Key);
    if (keys < 1 || keys > 2) problem("the level holds " + std::to_string(keys) + " keys; expected 1 or 2");
    const int men = static_cast<int>(l.followers.men.size());
    if (men < kMenForTopBeauty) {
        problem("the level holds " + std::to_string(men) + " followers; expected at least " +
                std::to_string(kMenForTopBeauty) + " (beauty 39 brings 25)");
    }
    // The marks are counted only when there is an end area, so a missing one is reported once.
    if (!l.endArea.present) {
        problem("the level has no endArea (the tower, the staircase and the stories)");
    } else if (l.endArea.rankMarks.size() < static_cast<size_t>(kShippedRankMarks)) {
        problem("the end area holds " + std::to_string(l.endArea.rankMarks.size()) + " rank marks; expected at least " +
                std::to_string(kShippedRankMarks));
    }
    // Sorted as a copy, since the level is const and its file may list slots in any order, while
    // the loop below compares neighbours.
    std::vector<ObstacleSlotData> slots = l.obstacleSlots;
    std::sort(slots.begin(), slots.end(), [](auto& a, auto& b) { return a.z < b.z; });
    for (size_t i = 0; i < slots.size(); ++i) {
        const float end = slots[i].z + slots[i].length;
        // The last slot has no follower, so the stop line bounds it instead.
        const float next = i + 1 < slots.size() ? slots[i + 1].z : l.stopLineZ;
        // Slots may touch: one that ends at 130 and another that begins at 130 are accepted.
        if (next < end) problem("the " + slots[i].kind + " slot at z " + std::to_string(slots[i].z) + " overlaps the next");
        // For a slot that ends at 130, the point must lie in 130..150 if the next slot begins at
        // 150, and in 130..160 if it begins at 200. Where two slots overlap the range is empty, so
        // the missing point is reported as well.
        const bool revive = std::any_of(l.revivePoints.begin(), l.revivePoints.end(),
                                        [&](auto& r) { return r.z >= end && r.z <= std::min(next, end + 30); });
        if (!revive) {
            problem("no revive point just past the " + slots[i].kind + " slot ending at z " +
                    std::to_string(static_cast<int>(end)) + " (expected one within 30 units, before the next)");
        }
    }
    for (std::string& p : CheckWeightPuzzle(l)) problems.push_back(std::move(p));
    return problems;
}

// Checks the expected level files and any other .json file in the folder. One bad file does not
// stop the rest; its error joins the list and the loop goes on.
std::vector<std::string> CheckLevelDirectory(const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {dir.string() + ": expected a folder of level files"};
    std::set<std::filesystem::path> files;
    // The expected paths go in whether or not the files exist, so a missing level is reported as a
    // file that cannot be loaded. The set merges them with the files found below and gives a
    // steady order.
    for (int n = 1; n <= GameConfig::MAX_LEVEL; ++n) files.insert(LevelFilePath(dir, n));
    // The forms with an error code are used so that a folder that cannot be read ends the loop
    // instead of throwing.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".json") files.insert(it->path());
    }
    for (const auto& file : files) {
        std::string error;
        std::optional<LevelData> level = LoadLevelFile(file, error);
        if (!level) {
            problems.push_back(error);
            continue;
        }
        for (auto& p : CheckLevelRules(*level)) problems.push_back(std::move(p));
        const std::string stem = file.stem().string();
        // A file named MapLevel7.json that holds level 3 is reported with 7 as the expected value,
        // which is what follows the 8 letters of "MapLevel". Files with other names may hold any
        // level number.
        if (stem.rfind("MapLevel", 0) == 0 && stem != "MapLevel" + std::to_string(level->level)) {
            problems.push_back(file.string() + ": field \"level\": expected " + stem.substr(std::min<size_t>(8, stem.size())) +
                               ", the number in the file's name");
        }
    }
    return problems;
}
