#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/MovieControl.h"
#include "engine/play/MovieDecoder.h"
#include "engine/scene/ManipulatorDraw_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// One playing movie: a draw manipulator of the full-screen viewport, updated in the group that runs
/// while the game is paused. It opens the file through the platform's decoder, advances it frame by
/// frame, handles the player's skip and the fade-out, and lays the picture out in its viewport
/// keeping the movie's shape. The platform's class (WinMovieManipulator_Z) supplies the decoder,
/// copies pictures into a texture and draws. Made by Movie_Z::Play through the class manager.
/// Main thread; dt in seconds; rectangles left, top, right, bottom in screen pixels.
class MovieManipulator_Z : public ManipulatorDraw_Z, public MovieControl {
public:
    static constexpr int32_t kTrackCount = 8;
    /// Input counts as a skip request after kSkipInputDelay seconds; the skip acts after kSkipDelay.
    static constexpr float kSkipInputDelay = 0.25f;
    static constexpr float kSkipDelay = 1.5f;

    MovieManipulator_Z() = default;
    ~MovieManipulator_Z() override;

    /// Marks itself, its material and every object it holds.
    bool Mark() override;
    void Update(float dt) override;
    /// Layout, which the platform's class extends with the drawing.
    void Draw(Viewport_Z& viewport) override;

    /// Computes movieRect and the two bands of the viewport the picture leaves uncovered.
    virtual void Layout(Viewport_Z& viewport);
    bool Open(const char* name, uint32_t flags) override;
    void Pause(bool paused) override;
    /// Closes the movie. Unless keep, it leaves the manager's list and the class manager deletes
    /// it at the end of the frame.
    void Stop(bool keep) override;
    void Reopen() override;
    void FadeOut(float seconds) override;
    /// True when any input device shows activity.
    virtual bool AnyInput();
    void SetReopen(int32_t value) override;
    void SetVolume(float value) override;
    /// Copies the frame just decoded where it is shown; nothing here.
    virtual void CopyFrame();

    void Show() override;
    void Hide() override;
    void MarkReferenced() override;
    void SetBaseColour(const float (&rgba)[4]) override;
    int32_t GetState() const override { return state; }
    uint32_t GetFlags() const override { return flags; }
    bool IsReopenPending() const override { return reopenPending != 0; }

    /// Seconds of the frame reached, and of the whole movie; −1 unless playing.
    float GetTime() const;
    float GetDuration() const;
    /// The layout rule for a video of that aspect (width over height) in the viewport rectangle,
    /// given the renderer's screen aspect factor and pixel ratio.
    static void ComputeLayout(float aspect, float x, float y, float w, float h, float screenAspect, float pixelRatio,
                              bool fillWidth, float (&picture)[4], float (&first)[4], float (&second)[4]);
    /// The sound track of the text language: its number when the movie has that many tracks, else 0.
    static int32_t LanguageTrack(int32_t language, int32_t trackCount);

    uint32_t width = 0;
    uint32_t height = 0;
    float movieRect[4] = {};
    uint8_t skipRequested = 0;
    float bandA[4] = {};
    float bandB[4] = {};
    int32_t state = 0;
    uint32_t flags = 0;
    float baseColour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t fading = 0;
    float fadeDuration = 1.0f;
    float fadeTime = 0.0f;
    float elapsed = 0.0f;
    float volume = 1.0f;
    int32_t audioTrack = 0;
    int32_t reopenPending = 0;
    std::unique_ptr<MovieDecoder> bink;
    int32_t skipFrame = 0;
    uint32_t lastFrame = 0;
    Handle_Z material;
    DynArray_Z<Handle_Z> referenced;
    char name[256] = {};

protected:
    /// The decoder of a movie file's bytes, or null with error set. Here no codec: always null.
    virtual std::unique_ptr<MovieDecoder> OpenDecoder(std::vector<uint8_t> bytes, uint32_t openFlags,
                                                      std::string& error);
    /// Reads the movie file at path (a "DB:" name); false when it is missing or empty.
    static bool ReadMovieFile(const char* path, std::vector<uint8_t>& bytes);

private:
    void ApplyVolumes();
    void UpdateFade(float dt, bool skip);
    /// Steps the decoder; false when the update must end here.
    bool StepDecoder(float dt);
};
