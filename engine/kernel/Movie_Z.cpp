#include "engine/kernel/Movie_Z.h"

#include <cstdlib>

Movie_Z::~Movie_Z()
{
    // Virtual dispatch is over in a destructor: this is the base's own shutdown, as intended.
    Movie_Z::Shutdown();
}

bool Movie_Z::Init()
{
    return true;
}

void Movie_Z::Shutdown()
{
}

bool Movie_Z::Play(const char*)
{
    return false;
}

void Movie_Z::Stop()
{
}

bool Movie_Z::IsPlaying()
{
    return false;
}

const char* Movie_Z::GetExtension()
{
    return "BIK";
}

bool Movie_Z::CanPlay(const char*, int)
{
    return true;
}

void Movie_Z::OnWindowDeactivate()
{
}

void Movie_Z::OnWindowActivate()
{
}

void* Movie_Z::AllocateHook(size_t byteCount)
{
    void* block = std::malloc(byteCount);
    return block ? block : FailedBlock();
}

void Movie_Z::FreeHook(void* block)
{
    if (block == nullptr || block == FailedBlock())
        return;
    std::free(block);
}
