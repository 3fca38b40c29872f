#include "engine/core/json.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

bool JsonDepthWithin(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

namespace {

// Builds the value from the reader's events, each object's members gathered first and put into it in one go.
// The library's own builder adds them one at a time, and its ordered object is a vector of pairs with a const
// key, which cannot be moved: every time the vector grew, every member so far, and everything inside it, was
// copied (a 2 KB skeleton file took a third of a million instructions). Duplicate keys end as the library's
// builder leaves them: in the place of the first, with the value of the last.
class OrderedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Add(Json(value)); }
    bool string(string_t& value) { return Add(Json(std::move(value))); }
    bool binary(binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) {
        _open.push_back(Open{true});
        return true;
    }
    bool key(string_t& key) {
        _open.back().key = std::move(key);
        return true;
    }
    bool end_object() {
        Open done = std::move(_open.back());
        _open.pop_back();
        Json object = Json::object();
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(done.members.size());
        for (auto& [key, value] : done.members) members[key] = std::move(value);
        return Add(std::move(object));
    }
    bool start_array(std::size_t) {
        _open.push_back(Open{false});
        return true;
    }
    bool end_array() {
        Open done = std::move(_open.back());
        _open.pop_back();
        Json array = Json::array();
        array.get_ref<Json::array_t&>() = std::move(done.items);
        return Add(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    Json& Result() { return _root; }

private:
    struct Open {
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    bool Add(Json value) {
        if (_open.empty()) {
            _root = std::move(value);
            return true;
        }
        Open& open = _open.back();
        if (open.object)
            open.members.emplace_back(std::move(open.key), std::move(value));
        else
            open.items.push_back(std::move(value));
        return true;
    }

    std::vector<Open> _open;
    Json _root;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
    // Checked before the reader runs: it is the reader (and the destructor of what it built) that recurses.
    if (!JsonDepthWithin(text)) return std::nullopt;
    OrderedBuilder builder;
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return std::move(builder.Result());
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
