/*
 * Holds the installed table as a bare pointer; this code never deletes it.
 */
#include "engine/kernel/ParameterStore.h"

namespace {

ParameterStore* installed = nullptr;

} // namespace

ParameterStore::~ParameterStore() = default;

void SetParameterStore(ParameterStore* store)
{
    installed = store;
}

ParameterStore* GetParameterStore()
{
    return installed;
}
