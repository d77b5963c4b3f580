/*
 * Keeps a traced line bounded: Start seeds it, Append refuses records past the cap, and Clear can
 * keep the storage for the next line.
 */
#include "worldgen/terrain/DescentList.h"

#include "worldgen/terrain/FractalMachine.h"

void DescentList::Start(FractalMachine& baseField, float x, float z)
{
    records.clear();
    records.push_back({x, baseField.Evaluate(x, z), z, 1.0f});
}

bool DescentList::Append(const DescentRecord& record)
{
    if (Count() >= kMaxRecords)
        return false;
    records.push_back(record);
    return true;
}

void DescentList::Clear(bool freeStorage)
{
    records.clear();
    if (freeStorage)
        records.shrink_to_fit();
}
