#pragma once
// A type's short name (no namespace), as records, pools and scene objects are named after it.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace VexFramework {

std::string ShortTypeName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

template <class T>
const std::string& FullTypeName() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

}  // namespace VexFramework
