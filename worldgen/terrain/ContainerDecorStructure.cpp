/*
 * Ties a decor structure to a context and raises its rebuild flag; Update then counts the call,
 * clears the flag and reports 0 items, placing nothing.
 */
#include "worldgen/terrain/ContainerDecorStructure.h"

void cA_ContainerDecorStructure::Reserve(int32_t count)
{
    if (count <= capacity)
        return;
    records.reset();
    capacity = count - 1;
    records = std::make_unique<Record[]>(static_cast<size_t>(capacity));
}

void cA_ContainerDecorStructure::SetUp(GenWorldContext& context)
{
    Bind(context);
    Reset();
}

int32_t cA_ContainerDecorStructure::Update(const ViewVolume&, float)
{
    ++updates;
    rebuild = false;
    return 0;
}
