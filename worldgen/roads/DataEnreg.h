#pragma once

/// Root of the stored record classes of the generated world (validity maps, lakes): no fields and
/// no operations of its own.
class DataEnreg {
public:
    virtual ~DataEnreg() = default;
};
