/*
 * Keeps a list of handles to movie objects and passes playback requests on to them. Play creates
 * an object through the class manager, sets it up and lists it; later calls walk the list and turn
 * each handle into a MovieControl, skipping those that yield none. Volume and colour are stored
 * here as well, so that movies started later get the same values. Calls that may shorten the list
 * walk a copy of it.
 */
#include "engine/kernel/Movie_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/MovieControl.h"
#include "engine/kernel/NameKey_Z.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kMovieLog = 1;

/// The list's handles copied, for walks during which movies may leave the list.
DynArray_Z<Handle_Z> MovieHandlesCopy(const DynArray_Z<Handle_Z>& movies)
{
    DynArray_Z<Handle_Z> copy;
    for (const Handle_Z handle : movies)
        copy.Add(handle);
    return copy;
}

} // namespace

Movie_Z::~Movie_Z()
{
    // Virtual dispatch is over in a destructor: this is the base's own shutdown, as intended.
    Movie_Z::Shutdown();
}

bool Movie_Z::Init()
{
    if (gData.console != nullptr)
        RegisterMovieCommands(*gData.console);
    // The handle check keeps the playing movies, their materials and textures.
    if (gData.classManager != nullptr)
        gData.classManager->SetMarker(HandleCheckStage::Movie, [](HandleManager_Z&) {
            // The global is read at each check rather than capturing this, so the marker does
            // nothing once no manager is set.
            if (gData.movieManager != nullptr)
                gData.movieManager->MarkAllReferenced();
        });
    ready = 1;
    state = 2;
    volume = 1.0f;
    colour[0] = colour[1] = colour[2] = 0.5f;
    colour[3] = 1.0f;
    return true;
}

void Movie_Z::Shutdown()
{
    // Stopping a movie may take it off the list, hence the copy. A handle whose object has gone by
    // its turn is skipped through the null test.
    for (const Handle_Z handle : MovieHandlesCopy(movies))
        if (MovieControl* movie = ControlOf(handle))
            movie->Stop(false);
}

MovieControl* Movie_Z::ControlOf(Handle_Z handle)
{
    // MovieControl is an interface beside the object's own base class, so the cast is checked at
    // run time; an object that does not implement it gives null.
    return dynamic_cast<MovieControl*>(handle.Get());
}

void Movie_Z::NamePart(const char* path, char* out, size_t capacity)
{
    if (capacity == 0)
        return;
    // Ends up just after the last separator: "movies/intro.bik" gives "intro". Only the last dot
    // in that part cuts, so "a.b.c" gives "a.b".
    const char* start = path;
    for (const char* at = path; *at != '\0'; ++at)
        if (*at == '\\' || *at == '/' || *at == '>' || *at == ':')
            start = at + 1;
    size_t length = std::strlen(start);
    if (const char* dot = std::strrchr(start, '.'))
        length = static_cast<size_t>(dot - start);
    // One byte is kept for the terminator; a longer name is cut short without notice.
    length = std::min(length, capacity - 1);
    std::memcpy(out, start, length);
    out[length] = '\0';
}

bool Movie_Z::Play(const char* name, uint32_t flags)
{
    if (name == nullptr || (gData.debugFlags[0] & kDebugFlagDisableMovie) != 0)
        return false;
    ClassManager_Z* classes = gData.classManager;
    char shortName[256];
    NamePart(name, shortName, sizeof shortName);
    const Handle_Z handle =
        classes != nullptr ? classes->NewObject(NameKeyOf("MovieManipulator_Z"), NameKeyOf(shortName)) : Handle_Z{};
    MovieControl* movie = ControlOf(handle);
    if (movie == nullptr) {
        LogF(kMovieLog, 0, ">? Movie_Z::Play: no movie class to play %s", name);
        // The object may exist without being a movie. It was never listed, so nothing else here
        // would delete it.
        if (handle.Get() != nullptr)
            classes->Delete(handle, false);
        return false;
    }
    // SetColour and SetVolume reach only listed movies, so a new one takes the stored values here.
    movie->SetBaseColour(colour);
    movie->SetVolume(volume);
    // The result is ignored on purpose of the list: a movie that could not open is still added and
    // shown, and NeedsReopen can then report it.
    movie->Open(name, flags);
    movies.Add(handle);
    movie->Show();
    return true;
}

void Movie_Z::PauseAll(bool paused)
{
    for (const Handle_Z handle : MovieHandlesCopy(movies))
        if (MovieControl* movie = ControlOf(handle))
            movie->Pause(paused);
}

void Movie_Z::FadeOutAll(float seconds)
{
    for (const Handle_Z handle : MovieHandlesCopy(movies))
        if (MovieControl* movie = ControlOf(handle))
            movie->FadeOut(seconds);
}

const char* Movie_Z::GetExtension()
{
    return "BIK";
}

bool Movie_Z::PlayFullScreen(const char*, int32_t)
{
    return true;
}

void Movie_Z::Reset()
{
}

void Movie_Z::Reserved()
{
}

void Movie_Z::OnDisplayChange()
{
}

void Movie_Z::OnPaint()
{
}

void Movie_Z::MarkAllReferenced()
{
    // Each movie marks itself with what it holds: a movie that only marked its material could be
    // deleted while it plays.
    for (const Handle_Z handle : movies)
        if (BaseObject_Z* movie = handle.Get())
            movie->Mark();
}

bool Movie_Z::CanPlay(const char*, int)
{
    return true;
}

void Movie_Z::ReservedB()
{
}

void Movie_Z::RemoveMovie(Handle_Z handle)
{
    // Counting down this way is sound for an unsigned index and an empty list. At most one entry
    // is removed, and an unlisted handle changes nothing.
    for (uint32_t index = movies.GetCount(); index-- > 0;) {
        if (movies[index] != handle)
            continue;
        if (MovieControl* movie = ControlOf(handle))
            movie->Hide();
        movies.RemoveAt(index);
        return;
    }
}

bool Movie_Z::IsPlaying(uint32_t mask)
{
    for (const Handle_Z handle : movies) {
        const MovieControl* movie = ControlOf(handle);
        // With mask 0x20, movies that have the loop flag are passed over; with mask 0 no movie is.
        if (movie != nullptr && movie->GetState() == 1 && (movie->GetFlags() & mask) == 0)
            return true;
    }
    return false;
}

Handle_Z Movie_Z::FindMovie(const char* name) const
{
    // The name is hashed as given. Play names its objects by NamePart, so a caller must pass the
    // short name, not the path.
    const NameKey_Z key = name != nullptr ? NameKeyOf(name) : 0;
    for (uint32_t index = movies.GetCount(); index-- > 0;) {
        const BaseObject_Z* object = movies[index].Get();
        const MovieControl* movie = ControlOf(movies[index]);
        if (object == nullptr || movie == nullptr)
            continue;
        // A search by name ignores the state, so it can return a movie that is closed and waiting
        // to be reopened.
        if (name != nullptr ? object->GetNameKey() == key : movie->GetState() == 1)
            return movies[index];
    }
    return Handle_Z{};
}

bool Movie_Z::NeedsReopen() const
{
    for (const Handle_Z handle : movies)
        if (const MovieControl* movie = ControlOf(handle); movie != nullptr && movie->IsReopenPending())
            return true;
    return false;
}

void Movie_Z::SetColour(const float (&rgba)[4])
{
    std::memcpy(colour, rgba, sizeof colour);
    // This walks the list itself, not a copy, so SetBaseColour must not add or remove movies.
    for (const Handle_Z handle : movies)
        if (MovieControl* movie = ControlOf(handle))
            movie->SetBaseColour(colour);
}

void Movie_Z::SetVolume(float value)
{
    volume = value;
    for (const Handle_Z handle : movies)
        if (MovieControl* movie = ControlOf(handle))
            movie->SetVolume(value);
}

void Movie_Z::SuspendAll()
{
    for (const Handle_Z handle : MovieHandlesCopy(movies)) {
        if (MovieControl* movie = ControlOf(handle)) {
            movie->Stop(true);
            // Set for each movie, whether or not it was playing, so that ResumeAll finds it
            // marked.
            movie->SetReopen(1);
        }
    }
}

void Movie_Z::ResumeAll()
{
    for (const Handle_Z handle : MovieHandlesCopy(movies))
        if (MovieControl* movie = ControlOf(handle))
            movie->Reopen();
}

void Movie_Z::DeleteMovie(Handle_Z handle)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr || handle.Get() == nullptr)
        return;
    // Only listed handles are accepted, so this cannot delete an unrelated object.
    for (const Handle_Z listed : movies)
        if (listed == handle) {
            classes->Delete(handle, false);
            // The deletion may change the list being walked, so the loop must not go on.
            return;
        }
}

void* Movie_Z::AllocateHook(size_t byteCount)
{
    void* block = std::malloc(byteCount);
    // malloc may also return null for zero bytes, which then comes out as the failure value.
    return block ? block : FailedBlock();
}

void Movie_Z::FreeHook(void* block)
{
    // The failure value never came from malloc, so it must not reach free.
    if (block == nullptr || block == FailedBlock())
        return;
    std::free(block);
}
