/*
 * Turns a type_info into readable text with the C++ ABI's demangler, falling back to the raw name
 * if that fails, and can cut the result to its unqualified part.
 */
#include "framework/type_name.h"

namespace VexFramework {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Drop template arguments' namespaces too: only the last "::" outside angle brackets counts.
    int depth = 0;
    // For "a::Box<b::Item>" this ends at 3, giving "Box<b::Item>".
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace VexFramework
