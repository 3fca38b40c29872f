#pragma once
// The scrambling the game and its server share. A request body is the UTF-8 text with byte i XORed
// by (n + encryptKey + i) mod 256, n its length; an answer body is a JSON array of numbers, byte k
// of the text XORed by (decryptKey + k) mod 256. Sums are 32-bit; only their low 8 bits count.
// The game calls Encrypt and Decrypt; the server calls DecryptRequest and EncryptAnswer. Stateless.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RqCodec {
public:
    // Longest answer Decrypt accepts, in elements; a longer one reads as no answer.
    static constexpr std::size_t MAX_ANSWER_BYTES = std::size_t{1} << 20;
    // Longest answer body the game reads off the wire: the longest answer as EncryptAnswer writes it
    // (up to three digits and a comma per element, and the brackets). The client stops reading past it.
    static constexpr std::size_t MAX_ANSWER_BODY_BYTES = 4 * MAX_ANSWER_BYTES + 2;

    // The request body for the text; the same text and key always give the same bytes.
    static std::vector<uint8_t> Encrypt(std::string_view jsonText, int32_t encryptKey);
    // The answer's text; none unless the body is a JSON array of numbers, each within the 32-bit
    // range (a fraction is dropped, the low 8 bits of the whole number are the byte).
    static std::optional<std::string> Decrypt(std::string_view bodyText, int32_t decryptKey);

    // The text of a request body (the inverse of Encrypt; any bytes give some text).
    static std::string DecryptRequest(std::string_view body, int32_t encryptKey);
    // The answer body for the text: the JSON array of byte values, e.g. "[12,200]" (the inverse of Decrypt).
    static std::string EncryptAnswer(std::string_view jsonText, int32_t decryptKey);
};
