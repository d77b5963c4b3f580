#pragma once

#include <cstdint>
#include <string>

class ABC_ScriptManager;
class ClassManager_Z;
class Console_Z;
class FrameClock;
class StreamManager_Z;

/// The services that the layers above the engine lend to the kernel's start-up, frame and
/// shutdown: the platform's (timer, message pump, its own managers) and the game side's (its
/// module, classes and commands). The program entry installs them before MainProgram, because the
/// engine may not depend on those layers. Every member may stay null; the comment says what the
/// kernel does then.
struct EngineHooks {
    /// QueryTimer: request 1 resumes, request 5 answers seconds since the base. Null: a monotonic
    /// clock of our own.
    double (*queryTimer)(int request) = nullptr;
    /// PumpMessages: true when the program must end. Null: the exit request of gData.
    bool (*pumpMessages)() = nullptr;
    /// StartStreamThread: starts the stream manager's I/O thread; false is fatal. Null: the
    /// manager runs without a thread (its queues never move).
    bool (*startStreamThread)(StreamManager_Z& manager) = nullptr;
    /// LowLevelInitProgram: fills the platform's slots (skipped with "-I"); it ends the program
    /// itself on a failure.
    void (*lowLevelInitProgram)() = nullptr;
    /// LowLevelUpdateProgram: the platform's step of every frame.
    void (*lowLevelUpdateProgram)() = nullptr;
    /// LowLevelShutdownProgram: the platform's shutdown step, after the console's.
    void (*lowLevelCloseProgram)() = nullptr;
    /// FlushSurfaceCaches: releases every slot of the platform's surface caches; called by the
    /// kernel's initialisation once its managers exist.
    void (*flushSurfaceCaches)() = nullptr;
    /// RegisterPcClasses: the platform's resource classes, inside the engine's registration.
    void (*registerPlatformClasses)(ClassManager_Z& classes) = nullptr;
    /// A text of the settings store (the registry key of the game) by value name; false when the
    /// store has no such text.
    bool (*readSettingText)(const char* name, std::string& out) = nullptr;
    /// Available physical plus virtual memory in bytes ("PrintFreeMem").
    uint64_t (*getFreeMemory)() = nullptr;
    /// GameProgramInit: registers the game's first commands and creates the script input manager
    /// and the game module in their slots.
    void (*gameProgramInit)() = nullptr;
    /// RegisterGameClasses: the last act of the engine's class registration.
    void (*registerGameClasses)(ClassManager_Z& classes) = nullptr;
    /// The game module of gData.scriptManager seen through its engine base, or null.
    ABC_ScriptManager* (*gameModule)() = nullptr;
    /// RegisterGameCommands: the last act of RegisterGlobalCommands.
    void (*registerGameCommands)(Console_Z& console) = nullptr;
    /// Whether "DisableShaderCompile" was given: the background shader compilation is then not
    /// started. Null: never.
    bool (*shaderCompileDisabled)() = nullptr;
    /// Ends the process with a code; must not return. Null: flush the standard streams and end.
    void (*exitProcess)(int code) = nullptr;
    /// Test hook: the name of a manager ("Renderer_Z", ...) whose initialisation is made to fail.
    const char* failInitOf = nullptr;
};

/// Installs the hooks (copied) and restarts the engine's frame clock on their timer.
void SetEngineHooks(const EngineHooks& hooks);
const EngineHooks& GetEngineHooks();

/// The engine's frame clock over gData and the hooks' timer.
FrameClock& GetFrameClock();

/// Seconds of the hooks' timer (request 5).
double EngineSeconds();

/// The game module through its engine base, or null.
ABC_ScriptManager* GameModule();

/// PumpMessages through the hooks.
bool PumpMessages();
