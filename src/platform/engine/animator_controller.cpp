/*
 * Turns controller JSON into AnimatorController objects and keeps them in a registry looked up by
 * name. Text passes through ParseContentJson, then ControllerReader checks it field by field and
 * fills a scratch controller, which is handed on only when the whole document was good. Errors
 * travel as strings, where an empty one means success. LoadAnimationContent ties it together: it
 * fills the shared clip library and the shared controller registry from disk, then compares the
 * two for states whose clip is absent.
 */
#include "platform/engine/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

#include "platform/engine/animation.h"
#include "platform/engine/content_json.h"
#include "platform/engine/log.h"

namespace rw {

// ---------------------------------------------------------------- the asset

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

// The result points at the element inside states, not at a copy, so it is good only while that
// element stays where it is. With duplicate names the first one added wins.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// A trigger counts as known if it is declared or if a transition uses it, so a controller built in
// code with AddTransition need not declare its triggers. Files are stricter: see ReadTransition.
bool AnimatorController::HasTrigger(std::string_view trigger) const {
    return std::find(triggers.begin(), triggers.end(), trigger) != triggers.end() ||
           std::any_of(transitions.begin(), transitions.end(), [&](auto& t) { return t.trigger == trigger; });
}

// ---------------------------------------------------------------- reading

namespace {

// Given to both ReadContentFile and ParseContentJson, so text passed straight to LoadJson is
// parsed under the same limits as a file.
const ContentJsonLimits kLimits{AnimatorControllerLibrary::kMaxFileBytes, 8};

// Reads one file; the first fault found becomes the message.
class ControllerReader {
public:
    explicit ControllerReader(const std::string& source) : source_(source) {}

    const std::string& error() const { return error_; }

    // Fills c as it goes, so after a false return c is half built and must be thrown away. The
    // order matters: states come first because the default and the transitions are checked against
    // them, and triggers come before the transitions that name them.
    bool Read(const Json& doc, AnimatorController& c) {
        if (!doc.is_object()) return Fail("(top level)", "an object with \"name\" and \"states\"");
        if (!OnlyFields(doc, "", {"name", "default", "states", "triggers", "transitions"})) return false;
        if (!NonEmptyString(doc, "name", "name", c.name)) return false;

        const Json* states = Find(doc, "states");
        if (!states || !states->is_array() || states->empty()) return Fail("states", "a non-empty array of state objects");
        for (size_t i = 0; i < states->size(); ++i) {
            AnimatorState s;
            if (!ReadState((*states)[i], "states[" + std::to_string(i) + "]", s)) return false;
            // Checked before the push, so the state is not compared with itself. Lookups go by
            // name and stop at the first match, so a second state of that name could not be
            // reached.
            if (c.FindState(s.name)) return Fail("states[" + std::to_string(i) + "].name", "a state name not used before");
            c.states.push_back(std::move(s));
        }

        if (const Json* def = Find(doc, "default")) {
            // The type test has to come first, since get<std::string>() is an error on a value
            // that is not a string.
            if (!def->is_string() || !c.FindState(def->get<std::string>())) return Fail("default", "the name of a state");
            c.defaultState = def->get<std::string>();
        }

        if (const Json* triggers = Find(doc, "triggers")) {
            if (!triggers->is_array()) return Fail("triggers", "an array of trigger names");
            for (size_t i = 0; i < triggers->size(); ++i) {
                const Json& t = (*triggers)[i];
                const std::string at = "triggers[" + std::to_string(i) + "]";
                if (!t.is_string() || t.get<std::string>().empty()) return Fail(at, "a non-empty string");
                if (std::find(c.triggers.begin(), c.triggers.end(), t.get<std::string>()) != c.triggers.end()) {
                    return Fail(at, "a trigger name not used before");
                }
                c.triggers.push_back(t.get<std::string>());
            }
        }

        if (const Json* transitions = Find(doc, "transitions")) {
            if (!transitions->is_array()) return Fail("transitions", "an array of transition objects");
            for (size_t i = 0; i < transitions->size(); ++i) {
                if (!ReadTransition((*transitions)[i], "transitions[" + std::to_string(i) + "]", c)) return false;
            }
        }
        return true;
    }

private:
    // Returns false so that callers can write "return Fail(...)". A repeated state name in a.json
    // gives: a.json: field "states[1].name": expected a state name not used before.
    bool Fail(const std::string& field, const std::string& expected) {
        if (error_.empty()) error_ = source_ + ": field \"" + field + "\": expected " + expected;
        return false;
    }

    // Null means the key is absent. A key holding JSON null still yields a pointer and then fails
    // the caller's type check, so "blend": null is refused rather than read as the default.
    static const Json* Find(const Json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }

    // Refusing unknown keys catches misspelled optional fields: "sped" in the first state is
    // reported as "states[0].sped" instead of silently leaving the default speed.
    bool OnlyFields(const Json& object, const std::string& at, std::initializer_list<const char*> known) {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
                std::string list;
                for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
                return Fail(Join(at, key), "one of the fields " + list);
            }
        }
        return true;
    }

    bool NonEmptyString(const Json& object, const char* key, const std::string& field, std::string& out) {
        const Json* v = Find(object, key);
        if (!v || !v->is_string() || v->get<std::string>().empty()) return Fail(field, "a non-empty string");
        out = v->get<std::string>();
        return true;
    }

    // An optional finite number >= min (> min when strict).
    bool Number(const Json& object, const char* key, const std::string& field, float min, bool strict,
                const char* expected, float& out) {
        const Json* v = Find(object, key);
        // An absent field is a success and leaves out as it was, so the caller's initial value
        // serves as the default.
        if (!v) return true;
        // Anything but a number becomes NAN, so the finite test below refuses it together with
        // real non-finite values.
        const double d = v->is_number() ? v->get<double>() : NAN;
        // The last test is on the float because a finite double can be too large for it: 1e39
        // passes the first test but turns infinite when narrowed.
        if (!std::isfinite(d) || (strict ? !(d > min) : !(d >= min)) || !std::isfinite(static_cast<float>(d))) {
            return Fail(field, expected);
        }
        out = static_cast<float>(d);
        return true;
    }

    bool ReadState(const Json& j, const std::string& at, AnimatorState& s) {
        if (!j.is_object()) return Fail(at, "a state object");
        if (!OnlyFields(j, at, {"name", "clip", "speed", "loop", "length"})) return false;
        if (!NonEmptyString(j, "name", at + ".name", s.name)) return false;
        if (Find(j, "clip") && !NonEmptyString(j, "clip", at + ".clip", s.clip)) return false;
        if (!Number(j, "speed", at + ".speed", 0, false, "a number >= 0", s.speed)) return false;
        if (const Json* loop = Find(j, "loop")) {
            if (!loop->is_boolean()) return Fail(at + ".loop", "true or false");
            s.loop = loop->get<bool>();
        }
        // Strict, unlike speed: a length of 0 is refused while a speed of 0 is allowed.
        // MissingClips treats a length above 0 as enough for a state to do without clip data.
        return Number(j, "length", at + ".length", 0, true, "a number of seconds above 0", s.length);
    }

    // The two kinds of transition end up in different places: one with "atEnd" is written into its
    // source state as next and nextBlend, one with "trigger" is appended to c.transitions.
    bool ReadTransition(const Json& j, const std::string& at, AnimatorController& c) {
        if (!j.is_object()) return Fail(at, "a transition object");
        if (!OnlyFields(j, at, {"from", "to", "trigger", "atEnd", "blend"})) return false;
        std::string from;
        if (const Json* f = Find(j, "from")) {
            if (!f->is_string() || (f->get<std::string>() != "*" && !c.FindState(f->get<std::string>()))) {
                return Fail(at + ".from", "the name of a state, or \"*\" for any state");
            }
            // "*" and a missing "from" both leave from empty, which stands for any state.
            if (f->get<std::string>() != "*") from = f->get<std::string>();
        }
        const Json* to = Find(j, "to");
        if (!to || !to->is_string() || !c.FindState(to->get<std::string>())) return Fail(at + ".to", "the name of a state");
        float blend = 0;
        if (!Number(j, "blend", at + ".blend", 0, false, "a number of seconds >= 0", blend)) return false;

        const Json* trigger = Find(j, "trigger");
        const Json* atEnd = Find(j, "atEnd");
        // "atEnd": false is refused, so from here on the mere presence of the key means true.
        if (atEnd && (!atEnd->is_boolean() || !atEnd->get<bool>())) return Fail(at + ".atEnd", "true");
        // True when both keys are absent or both are present, so exactly one gets past this line.
        // That is why trigger can be dereferenced below once atEnd is ruled out.
        if (!trigger == !atEnd) return Fail(at, "either \"trigger\" or \"atEnd\": true");
        if (atEnd) {
            // The target is stored in the source state, so "any state" has nowhere to go here.
            if (from.empty()) return Fail(at + ".from", "the name of a state (a transition at a clip's end)");
            for (auto& s : c.states) {
                if (s.name != from) continue;
                // A state has room for one next, so a second transition at its end is refused
                // rather than overwriting the first.
                if (!s.next.empty()) return Fail(at + ".from", "a state with no other transition at its end");
                s.next = to->get<std::string>();
                s.nextBlend = blend;
            }
            return true;
        }
        if (!trigger->is_string() || !std::count(c.triggers.begin(), c.triggers.end(), trigger->get<std::string>())) {
            return Fail(at + ".trigger", "a trigger named in \"triggers\"");
        }
        c.transitions.push_back({trigger->get<std::string>(), from, to->get<std::string>(), blend});
        return true;
    }

    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const std::string& source_;
    std::string error_;
};

}  // namespace

// Parses into a local and moves it to out only at the end, so on failure out keeps what it held.
std::string ParseAnimatorController(std::string_view text, const std::string& source, AnimatorController& out) {
    std::string error;
    std::optional<Json> doc = ParseContentJson(text, source, kLimits, error);
    if (!doc) return error;
    AnimatorController parsed;
    ControllerReader reader(source);
    if (!reader.Read(*doc, parsed)) return reader.error();
    out = std::move(parsed);
    return {};
}

// ---------------------------------------------------------------- the registry

AnimatorControllerLibrary& AnimatorControllerLibrary::Shared() {
    static AnimatorControllerLibrary library;
    return library;
}

// A controller of the same name is replaced in its slot, keeping its place in the order; null is
// ignored. Whoever already holds the old one, such as an Animator, keeps it alive and goes on
// using it until given the new one.
void AnimatorControllerLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    for (auto& c : controllers_) {
        if (c->name == controller->name) {
            c = std::move(controller);
            return;
        }
    }
    controllers_.push_back(std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(std::string_view name) const {
    for (const auto& c : controllers_) {
        if (c->name == name) return c;
    }
    return nullptr;
}

std::vector<std::string> AnimatorControllerLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& c : controllers_) out.push_back(c->name);
    return out;
}

std::string AnimatorControllerLibrary::LoadJson(std::string_view text, const std::string& source) {
    auto controller = std::make_shared<AnimatorController>();
    std::string error = ParseAnimatorController(text, source, *controller);
    if (error.empty()) Add(std::move(controller));
    return error;
}

std::string AnimatorControllerLibrary::LoadFile(const std::filesystem::path& path) {
    std::string error;
    std::optional<std::string> text = ReadContentFile(path, kLimits, error);
    return text ? LoadJson(*text, path.string()) : error;
}

int AnimatorControllerLibrary::LoadDirectory(const std::filesystem::path& dir, std::vector<std::string>* errors) {
    std::vector<std::string> messages;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Uses the error_code forms, so a missing or unreadable directory ends the loop and becomes a
    // message instead of an exception. Subdirectories are not entered.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) messages.push_back(dir.string() + ": expected a directory of controller files (" + ec.message() + ")");
    // Directory order is unspecified. Sorting makes the load repeatable, including which of two
    // files with the same controller name is kept.
    std::sort(files.begin(), files.end());

    int loaded = 0;
    std::map<std::string, std::string> seen;  // controller name -> file, within this load
    for (const auto& file : files) {
        const std::string path = file.string();
        std::string error;
        std::optional<std::string> text = ReadContentFile(file, kLimits, error);
        auto controller = std::make_shared<AnimatorController>();
        // If reading failed, error already holds the reason and parsing is skipped. LoadFile is
        // not used here because the name must be checked against seen before the controller is
        // added.
        if (text) error = ParseAnimatorController(*text, path, *controller);
        if (!error.empty()) {
            messages.push_back(error);
            continue;
        }
        // Only clashes within this load are errors: if a.json and b.json both name "Hero", a.json
        // is kept, b.json is reported and the count is 1. A controller registered by an earlier
        // load is replaced, so loading again works.
        if (auto it = seen.find(controller->name); it != seen.end()) {
            messages.push_back(path + ": field \"name\": expected a controller name not used by another file, \"" +
                               controller->name + "\" is in " + it->second);
            continue;
        }
        // Must come before the move below, which leaves controller null.
        seen[controller->name] = path;
        Add(std::move(controller));
        ++loaded;
    }
    for (const auto& m : messages) Log::Error(m);
    // Appends, so a caller can gather the messages of several loads in one vector.
    if (errors) errors->insert(errors->end(), messages.begin(), messages.end());
    return loaded;
}

// Looks at every registered controller, including those added from code, and reports one line per
// state.
std::vector<std::string> AnimatorControllerLibrary::MissingClips(const AnimationLibrary& clips) const {
    std::vector<std::string> out;
    for (const auto& c : controllers_) {
        for (const auto& s : c->states) {
            if (s.length > 0 || clips.Find(s.clipName())) continue;
            out.push_back("animator controller \"" + c->name + "\": state \"" + s.name + "\" has no clip \"" +
                          s.clipName() + "\"");
        }
    }
    return out;
}

AnimationContent LoadAnimationContent(const std::filesystem::path& contentDir) {
    AnimationContent content;
    const std::filesystem::path anim = contentDir / "anim";
    content.clips = AnimationLibrary::Shared().LoadDirectory(anim.string(), &content.errors);
    content.controllers = AnimatorControllerLibrary::Shared().LoadDirectory(anim / "controllers", &content.errors);
    // Must follow both loads: with the clips not yet in the library, states that rely on them
    // would be reported as missing theirs. A missing clip is only a warning, and its controller
    // stays registered.
    content.warnings = AnimatorControllerLibrary::Shared().MissingClips(AnimationLibrary::Shared());
    // Only the warnings are logged here, as LoadDirectory has already logged its errors.
    for (const auto& w : content.warnings) Log::Warning(w);
    return content;
}

}  // namespace rw
