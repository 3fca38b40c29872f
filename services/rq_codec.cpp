#include "services/rq_codec.h"

#include <cmath>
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
    ByteArrayReader reader;
    if (!engine::Json::sax_parse(bodyText.begin(), bodyText.end(), &reader)) return std::nullopt;
    std::string& text = reader.bytes;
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
