/*
 * Loads JSON from text or a file under a size limit, then reads one object's fields with type and
 * range checks. ReadJsonContent passes its text to ParseJsonContent, and a caller can wrap the
 * result in a JsonFields. The Read calls look names up through Find, which also records them;
 * Finish compares that record with the object's keys, so it has to come after the last read. Once
 * a fault is stored, further lookups find nothing, while values assigned before it stay assigned.
 */
#include "platform/engine/json_fields.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <system_error>

#include "platform/engine/files.h"

namespace rw {
namespace {

// Stream formatting keeps messages short: 0 and 100 give "0..100", where std::to_string would
// print "0.000000..100.000000".
std::string Range(float min, float max) {
    std::ostringstream out;
    out << min << ".." << max;
    return out.str();
}

// The type test comes first because get<double>() throws on a string. Both ends are included, and
// the callers narrow the value only after this check.
bool InRange(const Json& v, double min, double max) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= min && d <= max;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Applies maxBytes first, then ParseJson with its default limits, so a text must pass both. On
// success error keeps its old content.
std::optional<Json> ParseJsonContent(std::string_view text, const std::string& source, std::size_t maxBytes,
                                     std::string& error) {
    if (text.size() > maxBytes) {
        error = source + ": expected at most " + std::to_string(maxBytes) + " bytes, got " + std::to_string(text.size());
        return std::nullopt;
    }
    std::string why;
    std::optional<Json> json;
    try {
        json = ParseJson(text, &why);
    } catch (const std::exception& e) {
        // The library reports a number too large for a double as out of range, not as a parse error.
        std::string what = e.what();
        // Drops a leading "[...] " tag: + 2 skips the bracket and the space. A message without one
        // is kept whole.
        const auto close = what.find("] ");
        why = "invalid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
    }
    if (!json) error = source + ": " + why;
    return json;
}

std::optional<Json> ReadJsonContent(const std::filesystem::path& file, std::size_t maxBytes, std::string& error) {
    const std::string source = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = source + ": expected a readable file" + (ec ? " (" + ec.message() + ")" : std::string());
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // A failed size query does not stop the read: ParseJsonContent measures the text actually
    // read, which also covers a file that grew after this test.
    if (!ec && size > maxBytes) {
        error = source + ": expected at most " + std::to_string(maxBytes) + " bytes, got " + std::to_string(size);
        return std::nullopt;
    }
    std::optional<std::string> text = ReadFile(file);
    if (!text) {
        error = source + ": expected a readable file";
        return std::nullopt;
    }
    return ParseJsonContent(*text, source, maxBytes, error);
}

// Reads two digits per component. "#ff8000" runs i from 0 to 2 and gives 255/255 = 1, 128/255 =
// about 0.502 and 0, with alpha left at 1; nine characters add a fourth pass that sets alpha. The
// length test makes each pair complete, so text[2 + i * 2] stays inside the text.
std::optional<vec4> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    vec4 color{0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        color[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return color;
}

// Keeps a reference, not a copy, so object must outlive this reader. A value that is not an object
// sets error_ here, which makes Find stop before it searches object_.
JsonFields::JsonFields(const Json& object, std::string source, std::string path)
    : object_(object), source_(std::move(source)), path_(std::move(path)) {
    if (!object_.is_object()) {
        error_ = source_ + ": field \"" + (path_.empty() ? "(top level)" : path_) + "\": expected an object";
    }
}

std::string JsonFields::PathOf(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
}

bool JsonFields::Fail(std::string_view name, std::string_view expected) {
    if (error_.empty()) error_ = source_ + ": field \"" + PathOf(name) + "\": expected " + std::string(expected);
    return false;
}

// Records the name first, so a field absent from the file still counts as known in Finish. Null
// means absent or an earlier fault; a JSON null in the file is returned as a value, and the Read
// overloads then refuse it by type.
const Json* JsonFields::Find(const char* name) {
    read_.insert(name);
    if (!ok()) return nullptr;
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

const Json* JsonFields::Take(const char* name) { return Find(name); }

JsonFields& JsonFields::Read(const char* name, bool& value) {
    if (const Json* v = Find(name)) {
        if (!v->is_boolean()) Fail(name, "true or false");
        else value = v->get<bool>();
    }
    return *this;
}

JsonFields& JsonFields::Read(const char* name, int& value, int min, int max) {
    if (const Json* v = Find(name)) {
        // Both tests are needed: the library stores 3.0 as a floating-point number, so it is
        // refused even where 3 is allowed, and the range test keeps get<int>() from narrowing a
        // larger number.
        if (!v->is_number_integer() || !InRange(*v, min, max)) {
            Fail(name, "a whole number within " + std::to_string(min) + ".." + std::to_string(max));
        } else {
            value = v->get<int>();
        }
    }
    return *this;
}

JsonFields& JsonFields::Read(const char* name, uint32_t& value) {
    if (const Json* v = Find(name)) {
        if (!v->is_number_integer() || !InRange(*v, 0, 4294967295.0)) Fail(name, "a whole number within 0..4294967295");
        else value = v->get<uint32_t>();
    }
    return *this;
}

JsonFields& JsonFields::Read(const char* name, float& value, float min, float max) {
    if (const Json* v = Find(name)) {
        if (!InRange(*v, min, max)) Fail(name, "a number within " + Range(min, max));
        else value = v->get<float>();
    }
    return *this;
}

JsonFields& JsonFields::Read(const char* name, std::string& value, std::size_t maxLength) {
    if (const Json* v = Find(name)) {
        if (!v->is_string() || v->get_ref<const std::string&>().empty() ||
            v->get_ref<const std::string&>().size() > maxLength) {
            Fail(name, "a non-empty string of at most " + std::to_string(maxLength) + " bytes");
        } else {
            value = v->get<std::string>();
        }
    }
    return *this;
}

JsonFields& JsonFields::Read(const char* name, vec2& value, float min, float max) {
    if (const Json* v = Find(name)) {
        // The size is tested before the elements because the library's const operator[] does not
        // report a bad index.
        if (!v->is_array() || v->size() != 2 || !InRange((*v)[0], min, max) || !InRange((*v)[1], min, max)) {
            Fail(name, "an array of 2 numbers within " + Range(min, max));
        } else {
            value = vec2((*v)[0].get<float>(), (*v)[1].get<float>());
        }
    }
    return *this;
}

JsonFields& JsonFields::Read(const char* name, vec3& value, float min, float max) {
    if (const Json* v = Find(name)) {
        if (!v->is_array() || v->size() != 3 || !InRange((*v)[0], min, max) || !InRange((*v)[1], min, max) ||
            !InRange((*v)[2], min, max)) {
            Fail(name, "an array of 3 numbers within " + Range(min, max));
        } else {
            value = vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
        }
    }
    return *this;
}

JsonFields& JsonFields::ReadColor(const char* name, vec4& value) {
    const Json* v = Find(name);
    if (!v) return *this;
    const char* expected = "a colour: \"#rrggbb\", \"#rrggbbaa\", or [r, g, b] or [r, g, b, a] within 0..1";
    if (v->is_string()) {
        if (auto c = ParseHexColor(v->get_ref<const std::string&>())) value = *c;
        else Fail(name, expected);
        return *this;
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) {
        Fail(name, expected);
        return *this;
    }
    // Collects into c so that a bad later component leaves value unchanged. Three elements keep
    // alpha at 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    vec4 c{0, 0, 0, 1};
    for (size_t i = 0; i < v->size(); ++i) {
        if (!InRange((*v)[i], 0, 1)) {
            Fail(name, expected);
            return *this;
        }
        c[static_cast<int>(i)] = (*v)[i].get<float>();
    }
    value = c;
    return *this;
}

// Stops at the first unknown key in written order and lists the names from read_ in sorted order.
// After reads of "size" and "color", a key "sise" is answered with "one of the known fields
// (color, size)". Only this object's own keys are compared; a nested object needs its own
// JsonFields.
bool JsonFields::Finish() {
    if (!ok()) return false;
    for (const auto& [key, unused] : object_.items()) {
        if (read_.count(key)) continue;
        std::string known;
        for (const auto& name : read_) known += (known.empty() ? "" : ", ") + name;
        return Fail(key, "one of the known fields (" + known + ")");
    }
    return true;
}

}  // namespace rw
