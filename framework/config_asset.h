#pragma once
// Base of configuration assets: records loaded from assets/config/<TypeName>.json through the
// resource registry, shared by all readers and never written back. A missing or broken asset gives
// the type's construction defaults.

namespace VexFramework {

class RecordArchive;

class ConfigAsset {
public:
    virtual ~ConfigAsset() = default;
    // The asset's fields by name (see RecordArchive).
    virtual void Visit(RecordArchive& a) = 0;
};

}  // namespace VexFramework
