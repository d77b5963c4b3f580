#pragma once

#include <cstdint>
#include <memory>

/// The engine's worker thread: one callback called over and over until it returns false. Holds
/// its set-up record from construction; Setup takes a new record and makes the thread ready to
/// start. Starting, waiting and priorities come with the generation control that runs one.
class Thread_Z {
public:
    using Callback = uint32_t (*)(void* argument);

    /// What Setup copies: the callback and its argument, the stack size, a processor hint, the
    /// priority (0 lowest to 4 highest), a name of at most 15 characters and the run flag.
    struct SetupRecord {
        Callback callback = nullptr;
        void* argument = nullptr;
        uint32_t stackSize = 0x10000;
        int32_t processorHint = 0;
        int32_t priority = 2;
        char name[16] = {};
        int32_t runFlag = 1;
    };

    Thread_Z() = default;
    virtual ~Thread_Z() = default;
    Thread_Z(const Thread_Z&) = delete;
    Thread_Z& operator=(const Thread_Z&) = delete;

    /// True once Setup has run.
    virtual bool IsSetUp() const { return handleBlock != nullptr; }
    /// Makes the handle block (no thread yet) and copies record, keeping a second copy of its
    /// run flag. The name is cut to 15 characters.
    virtual void Setup(const SetupRecord& record);

    const SetupRecord& Record() const { return setup; }
    int32_t RunFlagCopy() const { return runFlagCopy; }

private:
    struct HandleBlock {
        int64_t handle = -1;
        uint32_t id = 0;
    };

    std::unique_ptr<HandleBlock> handleBlock;
    SetupRecord setup;
    int32_t runFlagCopy = 0;
};
