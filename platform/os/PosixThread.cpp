/*
 * Starts a named pthread and returns its object only once the new thread has published its system
 * id. Start builds the object; Trampoline, on the new thread, sets the name, stores the id under
 * idLock and then calls the routine. ApplyPriority works through that id. The thread uses the
 * object itself, so the object must stay alive until Join or the destructor has waited for it.
 */
#include "platform/os/PosixThread.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Instrumented code needs far larger frames than the stack sizes the engine was tuned for.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kStackFactor = 16;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr size_t kStackFactor = 16;
#else
constexpr size_t kStackFactor = 1;
#endif
#else
constexpr size_t kStackFactor = 1;
#endif

} // namespace

PosixThread::PosixThread(const char* threadName, Routine threadRoutine, void* threadArgument)
    : routine(threadRoutine), argument(threadArgument)
{
    // Copies at most 15 characters, so the last byte of the zeroed array stays as the terminator.
    std::strncpy(name, threadName ? threadName : "", kNameBytes - 1);
    // getpriority may return -1 as a real nice value, so only errno, cleared first, tells an error
    // apart.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    baseNice = errno == 0 ? nice : 0;
}

std::unique_ptr<PosixThread> PosixThread::Start(const char* name, size_t stackBytes, Routine routine, void* argument)
{
    std::unique_ptr<PosixThread> self(new PosixThread(name, routine, argument));
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    size_t stack = stackBytes * kStackFactor;
    if (stack < static_cast<size_t>(PTHREAD_STACK_MIN))
        stack = PTHREAD_STACK_MIN;
    const bool created = pthread_attr_setstacksize(&attributes, stack) == 0 &&
                         pthread_create(&self->thread, &attributes, &Trampoline, self.get()) == 0;
    pthread_attr_destroy(&attributes);
    if (!created)
        return nullptr;
    // Set only after creation succeeded: on the failed returns above, the destructor finds false
    // and joins nothing.
    self->running = true;
    std::unique_lock<std::mutex> lock(self->idLock);
    // The predicate also covers a thread that stored its id before this wait began, whose signal
    // would otherwise be missed.
    self->idSignal.wait(lock, [&] { return self->systemId != 0; });
    return self;
}

std::unique_ptr<PlatformThread> PosixThread::StartForEngine(const char* name, uint32_t stackBytes, Routine routine,
                                                            void* argument)
{
    return Start(name, stackBytes, routine, argument);
}

// Higher priority means a lower nice value: with baseNice 0, relative -1 sets nice 5 and relative
// 1 sets nice -5.
bool PosixThread::ApplyPriority(int32_t relative)
{
    if (!running)
        return false;
    // PRIO_PROCESS with a thread id sets that one thread's nice value on Linux. A thread whose
    // routine has already returned has nothing left to apply it to.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(systemId), baseNice - relative * kNiceStep) == 0)
        return true;
    return errno == ESRCH;
}

void* PosixThread::Trampoline(void* self)
{
    auto* thread = static_cast<PosixThread*>(self);
    pthread_setname_np(pthread_self(), thread->name);
    {
        std::lock_guard<std::mutex> guard(thread->idLock);
        thread->systemId = gettid();
        thread->idSignal.notify_all();
    }
    thread->routine(thread->argument);
    return nullptr;
}

PosixThread::~PosixThread()
{
    PosixThread::Join();
}

void PosixThread::Join()
{
    if (!running)
        return;
    pthread_join(thread, nullptr);
    running = false;
}

std::string PosixThread::GetName() const
{
    if (!running)
        return name;
    char text[kNameBytes] = {};
    if (pthread_getname_np(thread, text, sizeof(text)) != 0)
        return {};
    return text;
}
