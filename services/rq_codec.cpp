#include "services/rq_codec.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/json.h"

namespace {

uint8_t Mask(uint32_t sum) {
    return static_cast<uint8_t>(sum & 0xFFu);
}

// Reads a top-level array of numbers straight into bytes, so a huge or nested answer is refused
// while it is read instead of being built as a document first.
class ByteArrayReader : public nlohmann::json_sax<engine::Json> {
public:
    std::string bytes;

    bool number_integer(number_integer_t v) override { return Take(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Take(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Take(v); }
    bool start_array(std::size_t) override { return !_opened && (_opened = true); }
    bool end_array() override { return true; }

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool string(string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return false; }
    bool key(string_t&) override { return false; }
    bool end_object() override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Take(double value) {
        if (!_opened || bytes.size() >= RqCodec::MAX_ANSWER_BYTES) return false;
        // Every int64 and uint64 in the 32-bit range is exact as a double, so one range test serves all
        // three.
        const double whole = std::trunc(value);
        if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
            whole > std::numeric_limits<int32_t>::max())
            return false;
        bytes.push_back(static_cast<char>(Mask(static_cast<uint32_t>(static_cast<int32_t>(whole)))));
        return true;
    }

    bool _opened = false;
};

// The usual answer holds plain integers, commas and white space only; it is read here without the
// JSON reader (a dozen times faster). Anything else — a fraction, an exponent, a stray character —
// leaves it to the full reader, which decides.
std::optional<std::string> ReadPlainIntegers(std::string_view s) {
    size_t i = 0;
    const auto skipSpace = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    };
    skipSpace();
    if (i >= s.size() || s[i] != '[') return std::nullopt;
    ++i;
    skipSpace();
    std::string bytes;
    bytes.reserve(s.size() / 3);
    if (i < s.size() && s[i] == ']') {
        ++i;
    } else {
        for (;;) {
            const bool negative = i < s.size() && s[i] == '-';
            if (negative) ++i;
            int64_t value = 0;
            size_t digits = 0;
            if (i + 1 < s.size() && s[i] == '0' && s[i + 1] >= '0' && s[i + 1] <= '9') return std::nullopt;  // not JSON
            while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits <= 10) {
                value = value * 10 + (s[i++] - '0');
                ++digits;
            }
            if (digits == 0 || digits > 10) return std::nullopt;
            if (negative) value = -value;
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            if (bytes.size() >= RqCodec::MAX_ANSWER_BYTES) return std::nullopt;
            bytes.push_back(static_cast<char>(Mask(static_cast<uint32_t>(static_cast<int32_t>(value)))));
            skipSpace();
            if (i < s.size() && s[i] == ',') {
                ++i;
                skipSpace();
                continue;
            }
            if (i < s.size() && s[i] == ']') {
                ++i;
                break;
            }
            return std::nullopt;
        }
    }
    skipSpace();
    if (i != s.size()) return std::nullopt;
    return bytes;
}

}  // namespace

std::vector<uint8_t> RqCodec::Encrypt(std::string_view jsonText, int32_t encryptKey) {
    std::vector<uint8_t> bytes(jsonText.begin(), jsonText.end());
    const uint32_t base = static_cast<uint32_t>(bytes.size()) + static_cast<uint32_t>(encryptKey);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= Mask(base + static_cast<uint32_t>(i));
    return bytes;
}

std::string RqCodec::DecryptRequest(std::string_view body, int32_t encryptKey) {
    const std::vector<uint8_t> bytes = Encrypt(body, encryptKey);  // XOR with the same masks undoes it.
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> RqCodec::Decrypt(std::string_view bodyText, int32_t decryptKey) {
    std::optional<std::string> plain = ReadPlainIntegers(bodyText);
    ByteArrayReader reader;
    if (!plain) {
        // An answer body is one flat array; anything nested is refused before the reader sees it.
        if (!engine::JsonDepthWithin(bodyText, 1) ||
            !engine::Json::sax_parse(bodyText.begin(), bodyText.end(), &reader))
            return std::nullopt;
        plain = std::move(reader.bytes);
    }
    std::string& text = *plain;
    for (std::size_t k = 0; k < text.size(); ++k)
        text[k] = static_cast<char>(static_cast<uint8_t>(text[k]) ^
                                    Mask(static_cast<uint32_t>(decryptKey) + static_cast<uint32_t>(k)));
    return std::move(text);
}

std::string RqCodec::EncryptAnswer(std::string_view jsonText, int32_t decryptKey) {
    std::string body;
    body.reserve(jsonText.size() * 4 + 2);
    body.push_back('[');
    for (std::size_t k = 0; k < jsonText.size(); ++k) {
        if (k) body.push_back(',');
        const uint8_t byte = static_cast<uint8_t>(jsonText[k]) ^
                             Mask(static_cast<uint32_t>(decryptKey) + static_cast<uint32_t>(k));
        body += std::to_string(byte);
    }
    body.push_back(']');
    return body;
}
