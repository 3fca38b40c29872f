#pragma once
// MD5 (RFC 1321), the digest the game server's requests are signed with. Not for secrets: the
// server asks for it, and a general crypto library is not worth its start-up cost for one digest.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Md5Digest {
public:
    static std::array<uint8_t, 16> Of(std::string_view data);
    // The digest in lower-case hexadecimal, as the server compares it.
    static std::string HexOf(std::string_view data);
};
