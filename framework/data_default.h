#pragma once
// DataDefault<T, D>: a configuration asset holding one record `data` of type D.

#include "framework/config_singleton.h"
#include "framework/record_archive.h"

namespace VexFramework {

template <class T, class D>
class DataDefault : public ConfigSingleton<T> {
public:
    D data;
    void Visit(RecordArchive& a) override { a("data", data); }
};

}  // namespace VexFramework
