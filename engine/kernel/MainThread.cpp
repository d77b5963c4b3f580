#include "engine/kernel/MainThread.h"

#include <thread>

namespace {

// Static initialisation runs on the program's first thread before main.
const std::thread::id kProgramThread = std::this_thread::get_id();

} // namespace

bool OnMainThread()
{
    return std::this_thread::get_id() == kProgramThread;
}
