#pragma once

#include "engine/anim/FiredEventRecord.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"

#include <cstdint>
#include <vector>

class Node_Z;
class RtcOwnerLink;
class Viewport_Z;
class World_Z;

/// Plays one cut-scene in one renderer viewport. Binding puts the cut-scene's objects into the
/// world (copies of its nodes, or map objects found by name), sets the attached objects and their
/// animation players and points the cameras; each update advances the clock, samples the object,
/// camera and light tracks, fires the timed events (some acted on here, all handed to the owner
/// agent), runs the loop sections and, at the end, stops the owner. It draws the overlay image
/// and the letterbox strips. Created by its agent through the class manager; update group 5;
/// main thread; times in seconds.
class RtcPlayer_Z : public ManipulatorDraw_Z {
public:
    // Play flags.
    static constexpr uint16_t kStripsShown = 0x1;
    static constexpr uint16_t kLoopMarkSeen = 0x2;
    static constexpr uint16_t kLooping = 0x4;
    static constexpr uint16_t kLoopControlOff = 0x8;
    static constexpr uint16_t kKeepViewportCamera = 0x20;
    // Event codes the player acts on (every event also reaches the owner).
    static constexpr int32_t kLoopMarkCode = 12;
    static constexpr int32_t kLoopBackCode = 13;
    static constexpr int32_t kHideCode = 21;
    static constexpr int32_t kShowCode = 22;
    static constexpr int32_t kCommandCode = 27;
    static constexpr int32_t kCommandAheadCode = 29;
    static constexpr int32_t kSoundCode = 36;
    static constexpr int32_t kStopSoundCode = 37;
    static constexpr int32_t kOverlayCode = 44;
    static constexpr int32_t kCameraCutCode = 48;
    static constexpr int32_t kOverlayOffCode = 49;
    static constexpr int32_t kSkipPointCode = 50;
    static constexpr int32_t kStripsInCode = 51;
    static constexpr int32_t kStripsOutCode = 52;
    static constexpr int32_t kStripColourCode = 53;
    static constexpr int32_t kEngineStateSetCode = 104;
    static constexpr int32_t kEngineStateClearCode = 105;
    static constexpr int32_t kLodUnqueryableCode = 106;
    static constexpr int32_t kLodQueryableCode = 107;
    /// Events collected per track and window.
    static constexpr int32_t kMaxEvents = 256;
    static constexpr float kSeekLookAhead = 2.0f;

    /// Idle list, update group 5.
    void Init() override;
    bool Mark() override;
    /// With a cut-scene: attachments hidden, inactive, off the viewport's draw list.
    void Reinit() override;
    /// One step of speed × dt.
    void Update(float dt) override;
    /// The overlay image and the strips.
    void Draw(Viewport_Z& viewport) override;

    /// Binds the cut-scene into the world under father (else the world's root); an already bound
    /// player only takes the new handles, clock and duration. Leaves the player inactive.
    virtual void BindObjects(Handle_Z world, Handle_Z rtc, Handle_Z owner, Handle_Z father, int32_t viewport);
    /// Plays from time 0 (the command cursor goes back to 0 too, so a replay fires its commands).
    virtual void Start();
    /// Per-evaluation hook with the step length (0.2 at time 0): here the ground probe under every
    /// tracked level-of-detail object, which clears its instance's ground bit and takes the
    /// inherited reference of what lies below.
    virtual void PostEvaluate(float step);

    /// Samples every track at the current time and fires the events since the previous time.
    void Evaluate(bool skipping);
    /// Fires the numbered commands (code 27, passed as 29) of (cursor, cursor + lookAhead]; true
    /// when any was fired.
    bool FireCommandsAhead(float lookAhead, bool flag);
    void SkipToEnd();
    void SeekTo(float time);
    /// Jumps to the next global event with that code and a; false when there is none.
    bool SeekToEvent(int32_t code, uint32_t a);
    /// The first global event of [from, to] with that code and a.
    bool FindEvent(float from, float to, int32_t code, uint32_t a, FiredEventRecord& out) const;
    /// Shows the camera that the last camera cut at or before time chose.
    void SetCameraAtTime(float time);
    /// Shows or hides the attached nodes; map objects are marked as driven while shown.
    void ShowAttachments(bool show);
    /// Undoes the bind.
    void Unbind();
    void SetSpeed(float value) { speed = value; }
    void KeepCamera() { playFlags |= kKeepViewportCamera; }
    /// Sets play flags (the game's cut-scenes switch loop control off).
    void AddPlayFlags(uint16_t bits) { playFlags |= bits; }
    void ClearPlayFlags(uint16_t bits) { playFlags = static_cast<uint16_t>(playFlags & ~bits); }

    float GetTime() const { return currentTime; }
    float GetPreviousTime() const { return previousTime; }
    float GetDuration() const { return duration; }
    float GetSpeed() const { return speed; }
    float GetCommandCursor() const { return commandCursor; }
    int32_t GetCurrentCamera() const { return currentCamera; }
    uint16_t GetPlayFlags() const { return playFlags; }
    Handle_Z GetRtc() const { return rtc; }
    Handle_Z GetOverlay() const { return overlay; }
    const std::vector<RtcObjectEntry>& GetBoundEntries() const { return bound; }
    const std::vector<Handle_Z>& GetAnimPlayers() const { return animPlayers; }
    /// The node of a bound entry, or null.
    Node_Z* BoundNode(int32_t entry) const;

    // Strip state, read by the draw.
    uint8_t stripSteps = 0;
    uint8_t stripStep = 0;
    uint8_t topStripHeight = 0;
    uint8_t bottomStripHeight = 0;
    float stripColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    const Rtc_Z* Cutscene() const;
    RtcOwnerLink* Owner() const;
    void BindEntries(const Rtc_Z& cutscene, Handle_Z ownerHandle);
    void ParentEntries(const Rtc_Z& cutscene, Handle_Z father);
    void BindCameras(const Rtc_Z& cutscene);
    void BindAttachments(const Rtc_Z& cutscene);
    void SampleCameras(const Rtc_Z& cutscene);
    void SampleLights(const Rtc_Z& cutscene);
    void SampleObjects(const Rtc_Z& cutscene, bool skipping);
    void FireGlobalEvents(const Rtc_Z& cutscene, bool skipping);
    /// Loop marks and loop-backs of the step; false when the collection found nothing to redo.
    bool RunLoopControl(const Rtc_Z& cutscene);
    /// Acts on an event; false when it must not be handed on (a sound not played).
    bool ActOnObjectEvent(const FiredEventRecord& record, Node_Z* node, bool skipping);
    bool ActOnGlobalEvent(const Rtc_Z& cutscene, const FiredEventRecord& record, bool skipping);
    bool PlayEventSound(const FiredEventRecord& record, Handle_Z node, bool skipping) const;
    void ProbeGround(World_Z& scene, Node_Z& node, float step);
    void CutToCamera(const Rtc_Z& cutscene, uint32_t cameraKey);
    void ShowCameraOf(int32_t entry);
    void SetPlayersTime(float time);
    Viewport_Z* MyViewport() const;
    void UpdateWorldRoot() const;

    std::vector<Handle_Z> animPlayers;
    std::vector<Handle_Z> animKeys;
    std::vector<RtcObjectEntry> bound;
    Handle_Z rtc;
    Handle_Z world;
    Handle_Z owner;
    Handle_Z overlay;
    float currentTime = 0.0f;
    float previousTime = -1.0f;
    float duration = -1.0f;
    float speed = 1.0f;
    float commandCursor = 0.0f;
    int32_t currentCamera = -1;
    uint16_t playFlags = 0;
    int16_t loopCount = 0;
    float loopTime = -1.0f;
};
