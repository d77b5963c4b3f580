/*
 * Builds the default item, its key and text from one constant, terminator included.
 */
#include "engine/agents/InGameItem.h"

#include <cstring>

namespace {

constexpr char kNoData[] = "NO_DATAS";

} // namespace

InGameItem InGameItem::Defaults()
{
    InGameItem item;
    item.key = NameKeyOf(kNoData);
    std::memcpy(item.text, kNoData, sizeof(kNoData));
    return item;
}
