#include "game/gui/StaticKeyTable.h"

int32_t FindKeyPosition(const StaticKeyTable& table, NameKey_Z key)
{
    if (key == 0)
        return table.absent;
    for (int32_t i = 0; i < table.count; ++i)
        if (table.keys[i] == key)
            return i;
    return table.absent;
}

const StaticKeyTable* FindKeyTable(std::span<const StaticKeyTable> tables, std::string_view name)
{
    for (const StaticKeyTable& table : tables)
        if (name == table.name)
            return &table;
    return nullptr;
}
