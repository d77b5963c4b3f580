#include "game/items/ItemCareer.h"

#include <algorithm>

MessagesHUD* GetPlayerMessagesHUD()
{
    static MessagesHUD page;
    return &page;
}

void UnlockNotifier::Queue(int32_t kind)
{
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        kinds.push_back(kind);
}

UnlockNotifier& UnlockNotifier::Instance()
{
    static UnlockNotifier notifier;
    return notifier;
}
