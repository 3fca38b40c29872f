#pragma once
// One statement of the account store's SQL, with its parameters bound by number (?1, ?2, …) and its
// rows read one at a time; the same for every backend (see SqlConnection). Reset it once read.

#include <cstdint>
#include <string>
#include <string_view>

class SqlStatement {
public:
    enum class StepResult { Row, Done, Error };

    virtual ~SqlStatement() = default;

    virtual bool BindInt(int index, int64_t value) = 0;
    virtual bool BindText(int index, std::string_view value) = 0;
    // Runs the statement on the first call after binding, then moves to the next row.
    virtual StepResult Step() = 0;
    // Steps to the end; true when it finished without error.
    virtual bool Run() = 0;
    virtual int64_t ColumnInt(int column) const = 0;
    virtual std::string ColumnText(int column) const = 0;
    virtual bool ColumnIsNull(int column) const = 0;
    // Forgets the rows and the bindings.
    virtual void Reset() = 0;
};
