#pragma once
// Reads and writes a record's fields by name with one list of fields per record:
//
//   void Visit(RecordArchive& a) { a("score", score); a("vaildColors", vaildColors); a("squares", squares); }
//
// Writing gives a JSON object with the fields in that order. Reading takes each field that is there
// and of the right type; a missing field keeps its default (an older record), a field of the wrong
// type keeps its default and is noted in Problems(), so one bad field never loses the others.
//
// WriteText gives the record's JSON text at once, exactly as DumpJson writes the writer's Result(),
// without building the JSON value on the way (the saves use it: a record is saved after every drop).

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/json.h"
#include "framework/date_time.h"

namespace VexFramework {

class RecordArchive;

template <class R>
concept ArchiveRecord = requires(R r, RecordArchive& a) { r.Visit(a); };

class RecordArchive {
public:
    // A reader over `source`; `where` names the record in problem notes.
    RecordArchive(const engine::Json& source, std::string where);
    // A writer of a JSON value.
    RecordArchive();
    // The record's JSON text into `text`, which is emptied first (its room is kept, so a buffer kept for
    // the next save is not grown again).
    template <ArchiveRecord R>
    static void WriteText(R& record, std::string& text) {
        text.clear();
        text.push_back('{');
        RecordArchive writer(text, TextPlace::Fields);
        record.Visit(writer);
        text.push_back('}');
    }

    bool IsReading() const { return _source != nullptr; }
    // What a writer of JSON values has written (null in a reader and a text writer, whose result is its text).
    const engine::Json& Result() const { return _out; }
    const std::vector<std::string>& Problems() const;

    void operator()(const char* name, bool& v);
    void operator()(const char* name, uint8_t& v);
    void operator()(const char* name, int32_t& v);
    void operator()(const char* name, int64_t& v);
    void operator()(const char* name, float& v);
    void operator()(const char* name, double& v);
    void operator()(const char* name, std::string& v);
    void operator()(const char* name, DateTime& v);

    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& v) {
        auto raw = static_cast<int32_t>(v);
        (*this)(name, raw);
        v = static_cast<E>(raw);
    }

    // Range forms for values from outside: a stored value outside lo … hi is noted in Problems() and the
    // field keeps its default, like a value of the wrong type. Writing is the same as the plain form.
    void operator()(const char* name, int32_t& v, int32_t lo, int32_t hi);

    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& v, E lo, E hi) {
        auto raw = static_cast<int32_t>(v);
        (*this)(name, raw, static_cast<int32_t>(lo), static_cast<int32_t>(hi));
        v = static_cast<E>(raw);
    }

    // A day's value (TimeValue) whose value must lie in lo … hi.
    template <class T>
        requires requires(T t) { t.key; t.value; }
    void operator()(const char* name, T& daily, decltype(T::value) lo, decltype(T::value) hi) {
        if (!IsReading()) return (*this)(name, daily);
        const engine::Json* field = Find(name);
        if (!field) return;
        if (!field->is_object()) return Problem(name, "is not an object");
        RecordArchive child(*field, _where + "." + name, _problems);
        child("key", daily.key);
        child("value", daily.value, lo, hi);
    }

    // A list whose every element must lie in lo … hi; an element outside is noted and left out.
    template <class V>
    void operator()(const char* name, std::vector<V>& list, V lo, V hi) {
        if (!IsReading()) return (*this)(name, list);
        ReadEach(name, list, [&](const engine::Json& element, const std::string& where, V& item) {
            return ReadValue(element, where, item, lo, hi);
        });
    }

    template <ArchiveRecord R>
    void operator()(const char* name, R& record) {
        if (_text) {
            Field(name);
            _text->push_back('{');
            RecordArchive child(*_text, TextPlace::Fields);
            record.Visit(child);
            _text->push_back('}');
            return;
        }
        if (!IsReading()) {
            RecordArchive child;
            record.Visit(child);
            Put(name, std::move(child._out));
            return;
        }
        const engine::Json* field = Find(name);
        if (!field) return;
        if (!field->is_object()) return Problem(name, "is not an object");
        RecordArchive child(*field, _where + "." + name, _problems);
        record.Visit(child);
    }

    template <class V>
    void operator()(const char* name, std::vector<V>& list) {
        if (_text) {
            Field(name);
            _text->push_back('[');
            RecordArchive elements(*_text, TextPlace::Elements);
            for (V& item : list) elements("", item);
            _text->push_back(']');
            return;
        }
        if (!IsReading()) {
            engine::Json array = engine::Json::array();
            for (V& item : list) array.push_back(WriteValue(item));
            Put(name, std::move(array));
            return;
        }
        ReadEach(name, list, [this](const engine::Json& element, const std::string& where, V& item) {
            return ReadValue(element, where, item);
        });
    }

    // A map from text keys to values, stored as an object in key order.
    template <class V>
    void operator()(const char* name, std::map<std::string, V>& map) {
        if (_text) {
            Field(name);
            _text->push_back('{');
            bool first = true;
            for (auto& [key, item] : map) {
                if (!first) _text->push_back(',');
                first = false;
                AppendString(*_text, key);
                _text->push_back(':');
                RecordArchive value(*_text, TextPlace::Elements);
                value("", item);
            }
            _text->push_back('}');
            return;
        }
        if (!IsReading()) {
            engine::Json object = engine::Json::object();
            for (auto& [key, item] : map) object[key] = WriteValue(item);
            Put(name, std::move(object));
            return;
        }
        const engine::Json* field = Find(name);
        if (!field) return;
        if (!field->is_object()) return Problem(name, "is not an object");
        std::map<std::string, V> read;
        for (auto it = field->begin(); it != field->end(); ++it) {
            V item{};
            if (ReadValue(it.value(), std::string(name) + "." + it.key(), item)) read.emplace(it.key(), std::move(item));
        }
        map = std::move(read);
    }

    // Reads one field of a record from `source` (for records read by hand).
    static bool ReadInt(const engine::Json& value, int32_t& out);

private:
    // Where a text writer writes: the fields of an object (each with its name) or the elements of a list.
    enum class TextPlace { Fields, Elements };

    RecordArchive(const engine::Json& source, std::string where, std::shared_ptr<std::vector<std::string>> problems);
    RecordArchive(std::string& text, TextPlace place);
    // Text writing: the separator and, among fields, the name of the value that follows.
    void Field(const char* name);
    // `s` as a JSON string, as DumpJson writes it.
    static void AppendString(std::string& out, std::string_view s);
    void AppendInt(int64_t v);
    const engine::Json* Find(const char* name) const;
    // Writing: appends the field (a record visits each field once).
    void Put(const char* name, engine::Json value);
    void Problem(const std::string& name, const char* what);

    template <class V>
    engine::Json WriteValue(V& item) {
        RecordArchive w;
        w("v", item);
        return std::move(*w._out.begin());
    }
    // One element read as a field of its own (`range`: the range form's lo and hi, or nothing).
    template <class V, class... Range>
    bool ReadValue(const engine::Json& value, const std::string& name, V& item, Range... range) {
        engine::Json holder = engine::Json::object();
        holder["v"] = value;
        RecordArchive r(holder, _where + "." + name, _problems);
        const size_t before = _problems->size();
        r("v", item, range...);
        return _problems->size() == before;
    }

    // The list under `name`, element by element: readItem(element, "name[i]", item) says whether item
    // is kept; a field that is not a list is a problem and leaves `list` alone.
    template <class V, class ReadItem>
    void ReadEach(const char* name, std::vector<V>& list, ReadItem readItem) {
        const engine::Json* field = Find(name);
        if (!field) return;
        if (!field->is_array()) return Problem(name, "is not a list");
        std::vector<V> read;
        read.reserve(field->size());
        for (size_t i = 0; i < field->size(); ++i) {
            V item{};
            if (readItem((*field)[i], std::string(name) + "[" + std::to_string(i) + "]", item))
                read.push_back(std::move(item));
        }
        list = std::move(read);
    }

    const engine::Json* _source = nullptr;
    engine::Json _out;  // an object in a writer of JSON values; null (nothing allocated) in the others
    std::string* _text = nullptr;
    TextPlace _place = TextPlace::Fields;
    bool _firstText = true;
    std::string _where;
    std::shared_ptr<std::vector<std::string>> _problems;
};

}  // namespace VexFramework
