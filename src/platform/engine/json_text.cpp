#include "platform/engine/json_text.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rw {
namespace {

// "line 2, column 5" of the byte at offset (both counted from 1).
std::string Where(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string WithoutPrefix(const std::string& what) {
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

// The offset of the first bracket that opens more than maxDepth levels, if any. Brackets
// inside strings do not count; outside them every bracket is structure, so on text the
// parser accepts this is exactly the nesting it would build.
std::optional<std::size_t> TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Builds the value from the parser's events. The library's own builder finds each new member
// by a linear search of an ordered object, which makes an object of n members cost n^2; this
// one indexes the members of large objects by key.
class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit Builder(std::string_view text) : text_(text) {}

    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return Put(Json(value)) != nullptr; }
    bool number_integer(number_integer_t value) { return Put(Json(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return Put(Json(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t&) { return Put(Json(value)) != nullptr; }
    bool string(string_t& value) { return Put(Json(std::move(value))) != nullptr; }
    bool binary(binary_t& value) { return Put(Json::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(string_t& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        error_ = WithoutPrefix(e.what());
        // Syntax errors say where already; the others (number overflow) do not.
        if (!dynamic_cast<const Json::parse_error*>(&e)) {
            error_ += " at " + Where(text_, position >= token.size() ? position - token.size() : 0);
        }
        return false;
    }

    Json& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    // Objects up to this size are searched; larger ones get an index.
    static constexpr std::size_t kIndexFrom = 16;
    using Members = Json::object_t::Container;

    struct Frame {
        Json* value;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool Open(Json container) {
        Json* slot = Put(std::move(container));
        open_.push_back(Frame{slot, nullptr});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    // Places a value where the parser is: the root, the next element or the current member.
    Json* Put(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = open_.back();
        if (top.value->is_array()) {
            auto& elements = top.value->get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        Json& slot = Member(top);
        slot = std::move(value);
        return &slot;
    }

    Json& Member(Frame& frame) {
        Members& members = frame.value->get_ref<Json::object_t&>();
        if (!frame.index) {
            for (auto& member : members) {
                if (member.first == key_) return member.second;
            }
            if (members.size() + 1 >= kIndexFrom) {
                frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                frame.index->reserve(members.size() * 2);
                for (std::size_t i = 0; i < members.size(); ++i) frame.index->emplace(members[i].first, i);
                frame.index->emplace(key_, members.size());
            }
        } else {
            auto [it, added] = frame.index->try_emplace(key_, members.size());
            if (!added) return members[it->second].second;
        }
        members.emplace_back(std::move(key_), nullptr);
        return members.back().second;
    }

    std::string_view text_;
    Json root_;
    std::vector<Frame> open_;
    std::string key_;
    std::string error_;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, const JsonLimits& limits) {
    auto fail = [&](const std::string& why) -> std::optional<Json> {
        if (error) *error = "invalid JSON: " + why;
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes) {
        return fail(std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
                    " allowed");
    }
    if (auto at = TooDeepAt(text, limits.maxDepth)) {
        return fail("nested deeper than " + std::to_string(limits.maxDepth) + " levels at " + Where(text, *at));
    }
    try {
        Builder builder(text);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) return fail(builder.error());
        return std::move(builder.root());
    } catch (const std::exception& e) {
        // Nothing above throws by design; this keeps it so should the library change.
        return fail(WithoutPrefix(e.what()));
    }
}

}  // namespace rw
