#pragma once
// Base of every persistent record: plain fields, listed by name in Visit (see RecordArchive).

namespace VexFramework {

class RecordArchive;

class DataBase {
public:
    virtual ~DataBase() = default;
    virtual void Visit(RecordArchive& a) = 0;
};

}  // namespace VexFramework
