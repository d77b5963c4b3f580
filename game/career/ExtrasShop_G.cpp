#include "game/career/ExtrasShop_G.h"

void ExtrasShop_G::BuyAllOfKind(int32_t kind)
{
    for (Purchase& purchase : purchases) {
        if (purchase.kind == kind)
            purchase.bought = 1;
    }
    changed = 1;
}
