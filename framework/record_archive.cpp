#include "framework/record_archive.h"
#include "engine/core/json.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <climits>
#include <cmath>
#include <memory>

namespace VexFramework {
using engine::Json;

RecordArchive::RecordArchive(const Json& source, std::string where)
    : RecordArchive(source, std::move(where), std::make_shared<std::vector<std::string>>()) {}

RecordArchive::RecordArchive(const Json& source, std::string where, std::shared_ptr<std::vector<std::string>> problems)
    : _source(&source), _where(std::move(where)), _problems(std::move(problems)) {}

// A writer notes no problems: it has none to note, and makes no list for them.
RecordArchive::RecordArchive() : _out(Json::object()) {}

RecordArchive::RecordArchive(std::string& text, TextPlace place) : _text(&text), _place(place) {}

const std::vector<std::string>& RecordArchive::Problems() const {
    static const std::vector<std::string> none;
    return _problems ? *_problems : none;
}

void RecordArchive::Put(const char* name, Json value) {
    // Each field is visited once, so it goes at the end without looking for one of its name. Room is
    // made for a record's usual size at once: a field's key is const, so a growing object copies
    // every field (values included) each time it moves.
    constexpr size_t USUAL_FIELDS = 16;
    auto& fields = _out.get_ref<Json::object_t&>();
    if (fields.empty()) fields.reserve(USUAL_FIELDS);
    fields.emplace_back(name, std::move(value));
}

void RecordArchive::Field(const char* name) {
    if (!_firstText) _text->push_back(',');
    _firstText = false;
    if (_place == TextPlace::Elements) return;
    // A field's name is one of the records' own identifiers, never text from outside: it needs no
    // escape, so it goes in whole instead of being looked at character by character.
    assert(std::all_of(name, name + std::strlen(name),
                       [](char c) { return c > 0x20 && c < 0x7f && c != '"' && c != '\\'; }));
    _text->push_back('"');
    _text->append(name);
    _text->append("\":", 2);
}

void RecordArchive::AppendString(std::string& out, std::string_view s) {
    // Plain text (printable ASCII but the quote and the backslash) stands as it is; anything else is left
    // to the JSON writer, whose escapes and handling of broken UTF-8 the stored text must keep.
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
            out += engine::DumpJson(Json(std::string(s)));
            return;
        }
    }
    out.push_back('"');
    out.append(s);
    out.push_back('"');
}

void RecordArchive::AppendInt(int64_t v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    _text->append(digits, end);
}

const Json* RecordArchive::Find(const char* name) const {
    if (!_source || !_source->is_object()) return nullptr;
    auto it = _source->find(name);
    return it == _source->end() ? nullptr : &*it;
}

void RecordArchive::Problem(const std::string& name, const char* what) {
    _problems->push_back(_where + "." + name + " " + what);
}

bool RecordArchive::ReadInt(const Json& value, int32_t& out) {
    if (value.is_number_integer()) {
        const auto wide = value.get<int64_t>();
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
        if (wide < INT32_MIN || wide > INT32_MAX) return false;
        out = static_cast<int32_t>(wide);
        return true;
    }
    // A whole number written as 3.0 reads as 3; anything else is refused.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    return false;
}

void RecordArchive::operator()(const char* name, bool& v) {
    if (_text) {
        Field(name);
        _text->append(v ? "true" : "false");
        return;
    }
    if (!IsReading()) {
        Put(name, v);
        return;
    }
    const Json* f = Find(name);
    if (!f) return;
    if (!f->is_boolean()) return Problem(name, "is not true or false");
    v = f->get<bool>();
}

void RecordArchive::operator()(const char* name, int32_t& v) { (*this)(name, v, INT32_MIN, INT32_MAX); }

void RecordArchive::operator()(const char* name, int32_t& v, int32_t lo, int32_t hi) {
    if (_text) {
        Field(name);
        AppendInt(v);
        return;
    }
    if (!IsReading()) {
        Put(name, v);
        return;
    }
    const Json* f = Find(name);
    if (!f) return;
    int32_t read = 0;
    if (!ReadInt(*f, read)) return Problem(name, "is not a 32-bit whole number");
    if (read < lo || read > hi) {
        _problems->push_back(_where + "." + name + " is " + std::to_string(read) + ", outside " +
                             std::to_string(lo) + " … " + std::to_string(hi));
        return;
    }
    v = read;
}

void RecordArchive::operator()(const char* name, uint8_t& v) {
    int32_t wide = v;
    if (_text) {
        Field(name);
        AppendInt(wide);
        return;
    }
    if (!IsReading()) {
        Put(name, wide);
        return;
    }
    const Json* f = Find(name);
    if (!f) return;
    if (!ReadInt(*f, wide) || wide < 0 || wide > 255) return Problem(name, "is not a byte (0 to 255)");
    v = static_cast<uint8_t>(wide);
}

void RecordArchive::operator()(const char* name, int64_t& v) {
    if (_text) {
        Field(name);
        AppendInt(v);
        return;
    }
    if (!IsReading()) {
        Put(name, v);
        return;
    }
    const Json* f = Find(name);
    if (!f) return;
    if (!f->is_number_integer() || (f->is_number_unsigned() && f->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
        return Problem(name, "is not a whole number");
    v = f->get<int64_t>();
}

void RecordArchive::operator()(const char* name, double& v) {
    if (_text) {
        Field(name);
        *_text += engine::DumpJson(std::isfinite(v) ? Json(v) : Json(0.0));
        return;
    }
    if (!IsReading()) {
        Put(name, std::isfinite(v) ? Json(v) : Json(0.0));
        return;
    }
    const Json* f = Find(name);
    if (!f) return;
    if (!f->is_number() || !std::isfinite(f->get<double>())) return Problem(name, "is not a number");
    v = f->get<double>();
}

void RecordArchive::operator()(const char* name, float& v) {
    double wide = v;
    (*this)(name, wide);
    if (IsReading()) v = static_cast<float>(wide);
}

void RecordArchive::operator()(const char* name, std::string& v) {
    if (_text) {
        Field(name);
        AppendString(*_text, v);
        return;
    }
    if (!IsReading()) {
        Put(name, v);
        return;
    }
    const Json* f = Find(name);
    if (!f) return;
    if (!f->is_string()) return Problem(name, "is not text");
    v = f->get<std::string>();
}

void RecordArchive::operator()(const char* name, DateTime& v) {
    if (_text) {
        Field(name);
        AppendString(*_text, v.ToString());
        return;
    }
    if (!IsReading()) {
        Put(name, v.ToString());
        return;
    }
    const Json* f = Find(name);
    if (!f) return;
    auto parsed = f->is_string() ? DateTime::Parse(f->get<std::string>()) : std::nullopt;
    if (!parsed) return Problem(name, "is not a date");
    v = *parsed;
}

}  // namespace VexFramework
