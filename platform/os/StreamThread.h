#pragma once

class StreamManager_Z;

/// Name of the stream manager's I/O thread.
constexpr char kStreamThreadName[] = "StreamThread";
/// Its stack: the I/O pass keeps no large buffers on it.
constexpr unsigned kStreamThreadStackBytes = 0x8000;

/// Starts the stream manager's I/O thread and hands it to the manager, which joins it in its
/// Shutdown; false when the thread cannot be created (a fatal start-up failure). Main thread.
bool StartStreamThread(StreamManager_Z& manager);

/// The I/O thread's routine: while the manager's quit flag is clear, one pass, the pass-done
/// signal and a 2 ms sleep, so that the thread never starves the disk or the main thread.
void StreamThreadRoutine(void* manager);
