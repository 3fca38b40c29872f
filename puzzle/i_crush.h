#pragma once
// Anything that a line clear can remove.

class ICrush {
public:
    virtual ~ICrush() = default;
    virtual void Crush() = 0;
};
