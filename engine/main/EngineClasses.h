#pragma once

class ClassManager_Z;

/// Registers the engine's classes with their parents and factories in the fixed order (record
/// indices follow it), the platform's classes and, last, the game's (through the engine hooks).
void RegisterEngineClasses(ClassManager_Z& classes);
