#pragma once

#include <string>

/// Runs fxtool's wheel script: one wheel emitter fed frame by frame, printing after each "frame"
/// line its state and, for every sub-emitter of its mode, whether it runs and its emission settings.
/// Lines (one a line, "//" starts a comment; the inputs hold until changed):
///   mode normal|simple|player (first, at most once)   param N VALUE
///   velocity X Y Z   spin S   skid K   axle X Y Z   share SURFACE AMOUNT (SP_ name or 0 to 17)
///   colour R G B A   water DEPTH   rain AMOUNT   contact C   position X Y Z   toggle NAME 0|1
///   frame            (one step: place, update the wheel's effects, then the manager by 1/30 s)
/// False with "line N: what" in error at the first bad line, before anything runs.
bool RunWheelScript(const std::string& text, std::string& out, std::string& error);
