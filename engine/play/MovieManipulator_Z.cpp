/*
 * Plays one movie: the whole file is read into memory and handed to a decoder, whose clock each
 * update advances until a frame is due. Update does nothing unless state is 1; it handles skip
 * input first, then the fade, then the decoder, and last decides whether the movie ends, loops or
 * needs reopening. Stop(true) drops the decoder but keeps the name, flags and last frame that
 * Reopen resumes from, while Stop(false) also leaves the manager's list and queues the object's
 * deletion. Drawing only recomputes the picture rectangle and the two bands beside it.
 */
#include "engine/play/MovieManipulator_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "engine/text/TextLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kMovieManipulatorLog = 1;
/// Bits 0 to 7 of the movie flags are ours; the rest, with these, go to the decoder's open.
constexpr uint32_t kMovieOpenFlags = 0x104000;

void SetMovieRect(float (&rect)[4], float left, float top, float right, float bottom)
{
    rect[0] = left;
    rect[1] = top;
    rect[2] = right;
    rect[3] = bottom;
}

} // namespace

MovieManipulator_Z::~MovieManipulator_Z() = default;

bool MovieManipulator_Z::Mark()
{
    const bool marked = ManipulatorDraw_Z::Mark();
    if (marked)
        MarkReferenced();
    return marked;
}

void MovieManipulator_Z::MarkReferenced()
{
    if (BaseObject_Z* object = material.Get())
        object->Mark();
    for (const Handle_Z handle : referenced)
        if (BaseObject_Z* object = handle.Get())
            object->Mark();
}

// The group is set before activation. A movie that is shown but inactive is only reactivated,
// without being put on the viewport a second time.
void MovieManipulator_Z::Show()
{
    if (GetGroup() != kGroupMovies)
        SetGroup(kGroupMovies);
    if (!IsShown())
        Activate(Renderer_Z::kFullViewport);
    else if (!IsActive())
        Manipulator_Z::Activate();
}

void MovieManipulator_Z::Hide()
{
    ManipulatorDraw_Z::Deactivate();
}

// Alpha takes effect at once; red, green and blue reach colour with the next decoded frame, or
// through the fade while one runs.
void MovieManipulator_Z::SetBaseColour(const float (&rgba)[4])
{
    std::memcpy(baseColour, rgba, sizeof baseColour);
    colour[3] = baseColour[3];
}

int32_t MovieManipulator_Z::LanguageTrack(int32_t language, int32_t trackCount)
{
    return language >= 0 && language < trackCount ? language : 0;
}

bool MovieManipulator_Z::ReadMovieFile(const char* path, std::vector<uint8_t>& bytes)
{
    File_Z file;
    if (!file.Open(0, kFileRead | kFileNoPreload, path))
        return false;
    const uint32_t size = file.GetSize();
    bytes.resize(size);
    const bool read = size > 0 && file.Read(size, bytes.data());
    file.Close();
    return read;
}

std::unique_ptr<MovieDecoder> MovieManipulator_Z::OpenDecoder(std::vector<uint8_t>, uint32_t, std::string& error)
{
    error = "no movie codec";
    return nullptr;
}

bool MovieManipulator_Z::Open(const char* movieName, uint32_t movieFlags)
{
    skipRequested = 0;
    reopenPending = 0;
    // Reopen passes the name member itself, and formatting a buffer into itself is undefined, so
    // the copy is skipped for that pointer.
    if (movieName != name)
        std::snprintf(name, sizeof name, "%s", movieName != nullptr ? movieName : "");
    Movie_Z* manager = gData.movieManager;
    char path[300];
    std::snprintf(path, sizeof path, "DB:>%s.%s", name, manager != nullptr ? manager->GetExtension() : "BIK");
    ClassManager_Z* classes = gData.classManager;
    // A reopened movie keeps the material it already has.
    if (material.Get() == nullptr && classes != nullptr) {
        char shortName[256];
        Movie_Z::NamePart(name, shortName, sizeof shortName);
        material = classes->NewObject(NameKeyOf("Material_Z"), NameKeyOf(shortName));
    }
    flags = movieFlags;
    std::vector<uint8_t> bytes;
    std::string error = "file missing";
    // The low eight flag bits are dropped before the decoder sees them: 0x203 becomes 0x200, and
    // with the fixed bits 0x104200.
    if (ReadMovieFile(path, bytes))
        bink = OpenDecoder(std::move(bytes), (movieFlags & ~0xFFu) | kMovieOpenFlags, error);
    if (bink == nullptr) {
        // Marked for reopening; the game goes on without it. The console is not held for a movie
        // that does not play: nothing would release it.
        SetReopen(1);
        LogF(kMovieManipulatorLog, 0, ">? Movie %s: %s", path, error.c_str());
        return false;
    }
    width = bink->Width();
    height = bink->Height();
    // The track must be chosen before ApplyVolumes, which mutes every track but this one.
    audioTrack = LanguageTrack(GetTextLanguage().GetLanguage(), bink->TrackCount());
    ApplyVolumes();
    elapsed = 0.0f;
    fadeDuration = 1.0f;
    // Stop(false) releases this hold; Stop(true) leaves it in place for the reopening.
    if (gData.console != nullptr)
        gData.console->SetFlags(Console_Z::kFlagEngineHold);
    return true;
}

void MovieManipulator_Z::ApplyVolumes()
{
    if (bink == nullptr)
        return;
    const float dialog = gData.soundManager != nullptr ? gData.soundManager->GetDialogVolume() : 1.0f;
    // With the dialog volume at 0.5 and the movie's own at 0.5, the heard track gets 0.25 * 65536
    // = 16384.
    const auto heard = static_cast<int32_t>(std::trunc(dialog * volume * static_cast<float>(MovieDecoder::kFullVolume)));
    for (int32_t track = 0; track < kTrackCount; ++track)
        bink->SetTrackVolume(track, track == audioTrack ? heard : 0);
}

void MovieManipulator_Z::UpdateFade(float dt, bool skip)
{
    // The debug skip ignores the movie's no-skip flag, since Update applies that flag only to the
    // skip argument.
    const bool debugSkip = (gData.debugFlags[0] & kDebugFlagSkipMovie) != 0 && elapsed > kSkipDelay;
    if (fading == 0 && (skip || debugSkip)) {
        fading = 1;
        // Starting at -dt makes the addition below give 0, so a skip's fade begins at full
        // brightness.
        fadeTime = -dt;
    }
    if (fading == 0)
        return;
    fadeTime += dt;
    // With a duration of 1 second and 0.25 elapsed, the level is 0.75 and a base channel of 0.5
    // becomes 0.375. Alpha is not faded.
    const float level = std::clamp(1.0f - fadeTime / fadeDuration, 0.0f, 1.0f);
    for (int channel = 0; channel < 3; ++channel)
        colour[channel] = baseColour[channel] * level;
}

bool MovieManipulator_Z::StepDecoder(float dt)
{
    SoundManager_Z* sound = gData.soundManager;
    if (sound != nullptr && sound->IsDeviceLost()) {
        // The movie's sound plays on the same output: without it the movie cannot go on.
        Stop(false);
        sound->CheckDevice();
        return false;
    }
    bink->AdvanceClock(dt);
    if (bink->Wait())
        return false;
    // The end is due: the last picture has had its time on screen.
    if (bink->FrameNum() >= bink->FrameCount())
        return true;
    bink->DoFrame();
    CopyFrame();
    // During a fade UpdateFade has already set the dimmed colour for this update, and copying the
    // base colour would undo it.
    if (fading == 0)
        std::memcpy(colour, baseColour, sizeof colour);
    bink->NextFrame();
    return true;
}

void MovieManipulator_Z::Update(float dt)
{
    if (state != 1)
        return;
    elapsed += dt;
    NetPlayManager_Z* netPlay = gData.netPlayManager;
    // The request is latched: a key pressed at 0.5 seconds is remembered and acts in the first
    // update past kSkipDelay.
    if ((AnyInput() && elapsed > kSkipInputDelay) || (netPlay != nullptr && netPlay->IsMovieSkipRequested(0)))
        skipRequested = 1;
    bool skip = skipRequested != 0 && elapsed > 1.0f;
    if ((flags & Movie_Z::kFlagNoSkip) != 0 || elapsed <= kSkipDelay)
        skip = false;
    UpdateFade(dt, skip);
    // Sampled before the decoder steps, because decoding the last frame also moves the frame
    // number to the end. That picture would otherwise be cut off in the update that first shows
    // it.
    const bool wasAtEnd = bink != nullptr && bink->FrameNum() >= bink->FrameCount();
    // False means that the next frame is not due, or that the movie was stopped because the sound
    // device was lost.
    if (bink != nullptr && !StepDecoder(dt))
        return;
    const bool atEnd = wasAtEnd && bink != nullptr;
    const bool ended = atEnd || fadeTime > fadeDuration || (skip && (flags & Movie_Z::kFlagStopWhenSkipped) != 0);
    if (ended && (flags & Movie_Z::kFlagLoop) == 0) {
        Stop(false);
        return;
    }
    // After Stop(true) the state stays 1 with no decoder, so the skip and fade above still run and
    // can end a movie that waits to be reopened.
    if (bink == nullptr)
        return;
    if (atEnd)
        bink->Goto(0); // looping: the first frame is next
    // Recorded on each step, so that Reopen can continue from this frame after a read error.
    lastFrame = bink->FrameNum();
    if (bink->ReadError()) {
        SetReopen(1);
        Stop(true);
    }
}

void MovieManipulator_Z::Stop(bool keep)
{
    bink.reset();
    skipFrame = 1;
    // A zero size makes Layout return early, leaving the last rectangles unchanged and avoiding a
    // division by zero.
    width = 0;
    height = 0;
    if (keep)
        return;
    fading = 0;
    if (gData.movieManager != nullptr)
        gData.movieManager->RemoveMovie(GetHandle());
    if (gData.console != nullptr)
        gData.console->ClearFlags(Console_Z::kFlagEngineHold);
    // Out of the list nothing holds the movie any more, and no handle check may come while the
    // game plays: it goes at the end of the frame (this call, often from its own update, finishes).
    if (ClassManager_Z* classes = gData.classManager)
        classes->DeleteLater(GetHandle());
}

void MovieManipulator_Z::Reopen()
{
    // Open clears the pending mark and sets it again on failure, so a failed attempt can be
    // repeated by calling this again.
    if (reopenPending == 0 || !Open(name, flags))
        return;
    bink->Goto(lastFrame);
    state = 1;
}

void MovieManipulator_Z::FadeOut(float seconds)
{
    fading = 1;
    fadeDuration = seconds;
    fadeTime = 0.0f;
}

bool MovieManipulator_Z::AnyInput()
{
    const InputPlatForm_Z* input = gData.inputManager;
    return input != nullptr && input->TestDeviceActivity(0xFFFFFFFFu, -1);
}

void MovieManipulator_Z::SetReopen(int32_t value)
{
    reopenPending = value;
}

void MovieManipulator_Z::Pause(bool paused)
{
    if (bink == nullptr || state != 1)
        return;
    if (paused) {
        for (int32_t track = 0; track < kTrackCount; ++track)
            bink->SetTrackVolume(track, 0);
        bink->Pause(true);
        return;
    }
    bink->Pause(false);
    ApplyVolumes();
}

void MovieManipulator_Z::SetVolume(float value)
{
    volume = value;
    ApplyVolumes();
}

void MovieManipulator_Z::CopyFrame()
{
}

float MovieManipulator_Z::GetTime() const
{
    if (state != 1 || bink == nullptr || bink->FrameRate() == 0)
        return -1.0f;
    // The rate is a fraction: at 30000 / 1001, frame 60 lies at about 2.002 seconds.
    return static_cast<float>(bink->FrameNum()) /
           (static_cast<float>(bink->FrameRate()) / static_cast<float>(bink->FrameRateDiv()));
}

float MovieManipulator_Z::GetDuration() const
{
    if (state != 1 || bink == nullptr || bink->FrameRate() == 0)
        return -1.0f;
    return static_cast<float>(bink->FrameCount()) /
           (static_cast<float>(bink->FrameRate()) / static_cast<float>(bink->FrameRateDiv()));
}

void MovieManipulator_Z::ComputeLayout(float aspect, float x, float y, float w, float h, float screenAspect,
                                       float pixelRatio, bool fillWidth, float (&picture)[4], float (&first)[4],
                                       float (&second)[4])
{
    // The height the picture needs at full viewport width. With screenAspect * 0.75 = 1,
    // pixelRatio 1, aspect 2 and w 1000 it is 500.
    float needed = (screenAspect * 0.75f / aspect) * w * pixelRatio;
    // Capping the height at h always selects the full-width case below, so a picture that is too
    // tall is squashed instead of narrowed.
    if (fillWidth)
        needed = needed <= 0.0f ? 0.0f : std::min(needed, h);
    if (needed <= h) {
        // Bands above and below: for needed 500 and h 600 at y 0, the picture runs from 50 to 550.
        // The second band starts one pixel inside the picture, at 549.
        const float top = y + (h - needed) / 2.0f;
        SetMovieRect(picture, x, top, x + w, top + needed);
        SetMovieRect(first, x, y, x + w, picture[1]);
        SetMovieRect(second, x, picture[3] - 1.0f, x + w, y + h);
        return;
    }
    // Bands left and right: in the same example with h 400, half is 400, so the picture runs from
    // 100 to 900 across the width of 1000.
    const float half = (h * aspect / (pixelRatio * screenAspect * 0.75f)) / 2.0f;
    SetMovieRect(picture, x + w / 2.0f - half, y, x + w / 2.0f + half, y + h);
    SetMovieRect(first, x, y, picture[0], y + h);
    SetMovieRect(second, picture[2] - 1.0f, y, x + w, y + h);
}

void MovieManipulator_Z::Layout(Viewport_Z& viewport)
{
    const Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || width == 0 || height == 0)
        return;
    ComputeLayout(static_cast<float>(width) / static_cast<float>(height), static_cast<float>(viewport.x),
                  static_cast<float>(viewport.y), static_cast<float>(viewport.width),
                  static_cast<float>(viewport.height), renderer->displayAspect, renderer->pixelRatio,
                  (flags & Movie_Z::kFlagFillWidth) != 0, movieRect, bandA, bandB);
}

void MovieManipulator_Z::Draw(Viewport_Z& viewport)
{
    Layout(viewport);
}
