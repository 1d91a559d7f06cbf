#pragma once
// JSON texts that crashed, threw through or slipped past a loader, each with a phrase its
// error must carry. Every loader's test runs the whole table.
#include <cstddef>
#include <string>
#include <vector>

namespace rw::test {

struct HostileJson {
    std::string name;
    std::string text;
    std::string problem;  // a phrase of the loader's error
};

// `member` is a member name the loader reads as a value of any kind; `tooLarge` a size in bytes
// the loader refuses; `deep` levels of nesting fit in less than that.
inline std::vector<HostileJson> HostileJsonTexts(const std::string& member, std::size_t tooLarge,
                                                 std::size_t deep = 100000) {
    const std::string open = "{\"" + member + "\":";
    std::string deepObject = open;
    for (size_t i = 0; i < deep; ++i) deepObject += "{\"a\":";
    deepObject += "1" + std::string(deep + 1, '}');
    std::string huge = open + "\"" + std::string(tooLarge, 'x') + "\"}";
    return {
        {"deep array", open + std::string(deep, '[') + std::string(deep, ']') + "}", "nested deeper than"},
        {"deep object", std::move(deepObject), "nested deeper than"},
        {"overflowing number", open + " 1e999}", "number overflow parsing '1e999'"},
        {"overflowing negative number", open + " [1, -1e999]}", "number overflow"},
        {"truncated", open + " [1, 2", "parse error"},
        {"empty", "", "parse error"},
        {"not an object", "[1, 2]", "object"},
        {"too large", std::move(huge), "more than"},
    };
}

}  // namespace rw::test
