/*
 * Queues reward messages on one shared page and, for four unlock kinds, passes a translated kind
 * to a notifier that holds each notice once.
 */
#include "game/items/ItemCareer.h"

#include <algorithm>

MessagesHUD* GetPlayerMessagesHUD()
{
    static MessagesHUD page;
    return &page;
}

void MessagesHUD::ShowMessage(int32_t value, int32_t kind, float duration)
{
    QueueMessage({kind, value, duration});
    // The unlock notices of the reward messages: vehicle, livery, vista point, challenge.
    constexpr int32_t kNotices[4] = {10, 9, 7, 8};
    // Kind 10 reads kNotices[2] and queues notice 7; the range test keeps the index within 0 to 3.
    if (kind >= 8 && kind <= 11)
        UnlockNotifier::Instance().Queue(kNotices[kind - 8]);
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
