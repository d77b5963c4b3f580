#include "engine/kernel/Thread_Z.h"

void Thread_Z::Setup(const SetupRecord& record)
{
    handleBlock = std::make_unique<HandleBlock>();
    setup = record;
    setup.name[sizeof setup.name - 1] = '\0';
    runFlagCopy = record.runFlag;
}
