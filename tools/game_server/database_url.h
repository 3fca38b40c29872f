#pragma once
// The --db setting: a SQLite path or a PostgreSQL URL (postgresql://user:password@host:port/name?…).

#include <string>
#include <string_view>

class DatabaseUrl {
public:
    static bool IsPostgres(std::string_view address);
    // The address as it may be logged: a URL's password (in its user part or as a password= parameter)
    // replaced by "***". A path comes back unchanged.
    static std::string Redacted(std::string_view address);
};
