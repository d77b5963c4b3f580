#pragma once

#include <cstdint>
#include <vector>

/// What a rewarded currency barrel changes in the career, which lives in the game module above
/// the items: the Yurn total and the collected barrel count of its career data, and the console
/// line run next ("SaveGameData"). The module installs its career at start-up and takes it out
/// at shutdown; without one a reward credits nothing and saves nothing. Main thread.
class ItemCareer {
public:
    virtual ~ItemCareer() = default;
    virtual uint32_t GetYurn() = 0;
    virtual void SetYurn(uint32_t total) = 0;
    virtual void AddCollectedBarrels(int32_t count) = 0;
    virtual void RunNext(const char* line) = 0;

    static void Install(ItemCareer* career) { installed = career; }
    static ItemCareer* Current() { return installed; }

private:
    static inline ItemCareer* installed = nullptr;
};

/// One message record of the messages page.
struct MessageRecord {
    int32_t kind = 0;
    int32_t value = 0;
    float duration = 0.0f;
};

/// The local player's messages page in its least form: the queue of message records the page
/// shows one after the other. Main thread.
class MessagesHUD {
public:
    void QueueMessage(const MessageRecord& record) { queue.push_back(record); }
    /// Shows a message of that kind and value for duration seconds (this page shows its queue in
    /// order, so the message joins it); kinds 8, 9, 10 and 11 also queue the unlock notice of
    /// kind 10, 9, 7 and 8.
    void ShowMessage(int32_t value, int32_t kind, float duration);
    const std::vector<MessageRecord>& Queued() const { return queue; }
    void Clear() { queue.clear(); }

private:
    std::vector<MessageRecord> queue;
};

/// The local player's messages page (one page in the least form of the in-game layer).
MessagesHUD* GetPlayerMessagesHUD();

/// The queue of end-of-race unlock notices in its least form: each kind is queued once.
class UnlockNotifier {
public:
    void Queue(int32_t kind);
    const std::vector<int32_t>& Queued() const { return kinds; }
    void Clear() { kinds.clear(); }
    /// The game's notifier.
    static UnlockNotifier& Instance();

private:
    std::vector<int32_t> kinds;
};

/// The stunt display's challenge in its least form: the kind a power-job marker drew (0 drift,
/// 1 jump, 2 mayhem, 3 wheeling, 4 speed) and the guard that lets it be drawn once per program
/// run. Main thread.
class StuntChallenge {
public:
    static constexpr int32_t kKinds = 5;
    /// Draws the kind with the standard library's generator unless one was drawn; true when drawn.
    static bool DrawOnce();
    static bool Drawn() { return drawn; }
    static int32_t Kind() { return kind; }

private:
    static inline bool drawn = false;
    static inline int32_t kind = 0;
};
