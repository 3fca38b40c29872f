#include "tools/game_server/database_url.h"

bool DatabaseUrl::IsPostgres(std::string_view address) {
    return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

std::string DatabaseUrl::Redacted(std::string_view address) {
    std::string out(address);
    if (!IsPostgres(address)) return out;
    const size_t authority = out.find("://") + 3;
    // The user part ends at the last '@' before the path: a password may hold '@' itself, and '/'
    // only when written as %2F.
    const size_t pathAt = out.find_first_of("/?", authority);
    const size_t at = out.rfind('@', pathAt == std::string::npos ? std::string::npos : pathAt);
    if (at != std::string::npos && at >= authority) {
        const size_t colon = out.find(':', authority);
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    // password=… among the parameters, up to the next '&'.
    const size_t query = out.find('?');
    for (size_t at = query; at != std::string::npos && at < out.size(); at = out.find('&', at + 1)) {
        if (out.compare(at + 1, 9, "password=") != 0) continue;
        const size_t value = at + 10;
        const size_t end = out.find('&', value);
        out.replace(value, (end == std::string::npos ? out.size() : end) - value, "***");
    }
    return out;
}
