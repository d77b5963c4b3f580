#pragma once

class Console_Z;

/// The input manager's console commands: "InputState", and "PushKey" and the terminal's "WaitFrames" for
/// tests of the whole program.
void RegisterInputCommands(Console_Z& console);
