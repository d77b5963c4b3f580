#pragma once

#include <atomic>
#include <cstdint>

class Console_Z;
class Renderer_Z;
class ClassManager_Z;
class WorldManager_Z;
class MaterialManager_Z;
class ScriptManager_G;
class ColSurfaceCache_Z;
class HeightFieldCache_Z;
class ClassNameResManager_Z;
class ColTriangleCache_Z;
class Mat4x4Buffer_Z;
class ManipulatorManager_Z;
class GameManager_Z;
class AnimationManager_Z;
class AnimNameTable;
class SystemDatas_Z;
class InputPlatForm_Z;
class SoundManager_Z;
class Movie_Z;
class ScriptInputManager_Z;
class SaveGame_Z;
class ParticlesManager_Z;
class StreamManager_Z;
class VolatileMgr_Z;
class NetPlayManager_Z;
class NetManager_Z;
class PlayerInfoList_Z;
class IGAManager_Z;
class PrimitiveBuffersPool_Z;
class XRamManager_Z;
class NetTransport_Z;
class GlobalVarMgr_Z;

/// Bits of the low word of Globals::debugFlags that the kernel itself reads.
constexpr uint32_t kDebugFlagDisableConsole = 0x40u;   ///< console and log output off

/// The one global data block: the manager slots through which every subsystem reaches the
/// managers, the command-line words, the path strings, the frame clock and the shared flag words.
/// One object, gData, constructed before anything else runs. Main thread.
class Globals {
public:
    static constexpr int kArgumentCount = 8;
    static constexpr int kArgumentBytes = 256;
    static constexpr int kPathCount = 10;
    static constexpr int kPathBytes = 256;

    /// Date and time as the platform reports it (UTC); Globals itself answers all zeros.
    struct DateTime {
        uint8_t hour = 0;
        uint8_t minute = 0;
        uint8_t second = 0;
        uint8_t day = 0;
        uint8_t month = 0;
        uint8_t unused = 0;     ///< never written by GetDateTime
        uint16_t year = 0;
    };
    static_assert(sizeof(DateTime) == 8);

    constexpr Globals() = default;
    virtual ~Globals();
    /// Platform request hook with two arguments; false here.
    virtual bool PlatformRequest(uint32_t request, uint32_t argument);
    /// Platform hook without effect here.
    virtual void PlatformIdle();
    virtual void GetDateTime(DateTime& out);
    /// Platform answer hook; 1 here.
    virtual int PlatformAnswer();

    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    /// Splits the command line into the 8 argument slots (blanks, tabs, double quotes; words cut
    /// to 255 characters, quoted words of 255 or more skipped) and sets hasArgI and hasArgE.
    void ParseCommandLine(const char* commandLine);
    /// True when an argument slot equals text exactly (case counts); stops at the first empty slot.
    bool FindArgument(const char* text) const;

    bool IsDebugFlagSet(uint32_t lowMask) const { return (debugFlags[0] & lowMask) != 0; }

    Console_Z* console = nullptr;
    Renderer_Z* renderer = nullptr;
    ClassManager_Z* classManager = nullptr;
    WorldManager_Z* worldManager = nullptr;
    MaterialManager_Z* materialManager = nullptr;
    ScriptManager_G* scriptManager = nullptr;
    ColSurfaceCache_Z* colSurfaceCache = nullptr;
    HeightFieldCache_Z* heightFieldCache = nullptr;
    ColTriangleCache_Z* colTriangleCache = nullptr;
    Mat4x4Buffer_Z* matrixBuffer1 = nullptr;
    Mat4x4Buffer_Z* matrixBuffer2 = nullptr;
    ManipulatorManager_Z* manipulatorManager = nullptr;
    GameManager_Z* gameManager = nullptr;
    AnimationManager_Z* animationManager = nullptr;
    /// The animation manager's morph-name table, which mesh channels enter their names in; set
    /// with animationManager, so that the mesh readers below the manager can reach it.
    AnimNameTable* animChannelNames = nullptr;
    /// The animation manager's bone-name table, whose slots animated meshes bind their vertex
    /// groups to; set with animationManager, for the same reason.
    AnimNameTable* animSlotNames = nullptr;
    /// The animation manager as a table of resource sets, which the level-of-detail objects below
    /// the manager register their animation tables in; set with animationManager, for the same
    /// reason.
    ClassNameResManager_Z* animationTables = nullptr;
    SystemDatas_Z* systemDatas = nullptr;
    InputPlatForm_Z* inputManager = nullptr;
    SoundManager_Z* soundManager = nullptr;
    Movie_Z* movieManager = nullptr;
    ScriptInputManager_Z* scriptInputManager = nullptr;
    SaveGame_Z* saveManager = nullptr;
    ParticlesManager_Z* particlesManager = nullptr;
    void* platformObject1 = nullptr;    ///< owned and typed by the platform layer
    void* platformObject2 = nullptr;    ///< owned and typed by the platform layer
    StreamManager_Z* streamManager = nullptr;
    VolatileMgr_Z* volatileManager = nullptr;
    NetPlayManager_Z* netPlayManager = nullptr;
    NetManager_Z* netManager = nullptr;
    PlayerInfoList_Z* playerInfoList = nullptr;
    IGAManager_Z* igaManager = nullptr;
    PrimitiveBuffersPool_Z* primitivePool1 = nullptr;
    PrimitiveBuffersPool_Z* primitivePool2 = nullptr;
    XRamManager_Z* xramManager = nullptr;
    NetTransport_Z* netTransport = nullptr;
    void* netSecondary = nullptr;       ///< second network object, owned and typed by the platform layer
    GlobalVarMgr_Z* globalVarMgr = nullptr;

    char arguments[kArgumentCount][kArgumentBytes] = {};

    float gameValue1 = -1.0f;           ///< read by the game module
    float gameValue2 = -1.0f;           ///< read by the game module

    uint8_t exitRequest = 0;            ///< set by "eXit", read by the message pump
    uint8_t reservedByte = 0;
    uint8_t platformByte = 0;
    uint8_t blockFrameMode = 0;
    uint8_t hasArgI = 0;                ///< "-I" on the command line: no platform services
    uint8_t updatingResources = 0;      ///< set while the class manager refreshes its resources
    uint8_t resourceRefreshRequest = 0; ///< set by the debug menu, served by the class manager's update
    uint8_t hasArgE = 0;                ///< "-E" on the command line

    float blockFrameCountdown = 0.0f;
    float blockFramePeriod = 0.0f;
    float timeFactor = 1.0f;

    uint8_t endPauseRequest = 0;

    /// 0: data root of "DB:" names; 5: starts as ".\"; 8: application name; 9: window title.
    char paths[kPathCount][kPathBytes] = {{}, {}, {}, {}, {}, ".\\", {}, {}, "Ridge", {}};

    uint32_t buildFlagsSet = 0;         ///< 1 once the game side has set buildFlags
    /// Written by the debug commands and the debug menu on the main thread, read on any thread (the
    /// log reads bit 0x40 wherever a line is written, the shader compile thread among them).
    std::atomic<uint32_t> debugFlags[2] = {0x45000u, 0u};
    uint32_t buildFlags = 0;            ///< bit 7 (0x80): 50 Hz

    uint32_t popupMasks[2] = {0x1FFu, 0u};
    uint32_t platformWord = 0;
    uint64_t logChannels = 0;           ///< channel bits of the live log scopes

    uint32_t frameCounter = 0;
    float totalTime = 0.0f;             ///< seconds
    float frameTime = 0.02f;            ///< seconds, last measurement
    uint32_t platformClockWord = 0;
    uint8_t clockPaused = 1;
    float framesPerUpdate = 0.0f;
    double timeBase = 0.0;              ///< seconds of the platform timer at the last measurement

    int16_t gameOptions[6] = {-1, 0, 1, 60, 480, 8};
};

/// Constant-initialised, so it is valid even for code that runs before dynamic initialisation.
extern constinit Globals gData;
