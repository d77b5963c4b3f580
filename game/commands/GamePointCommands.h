#pragma once

class Console_Z;

/// Registers the extras-point gifts ("Be5000PtsRicher", "Be10000PtsRicher", "Be50000PtsRicher")
/// and "UpdateINPUTS".
void RegisterGamePointCommands(Console_Z& console);
