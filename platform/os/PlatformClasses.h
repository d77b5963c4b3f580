#pragma once

class ClassManager_Z;

/// Registers the platform's resource classes (materials, meshes, surfaces, particles and their
/// data) with their factories, inside the engine's class registration.
void RegisterPlatformClasses(ClassManager_Z& classes);
