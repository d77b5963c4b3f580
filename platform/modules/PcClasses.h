#pragma once

class ClassManager_Z;

/// Registers the resource classes that the big files name with the factories of their PC forms,
/// inside the engine's class registration and before any big file is opened; then marks meshes,
/// bitmaps and sounds as streamable. A class whose code does not exist yet joins at its place
/// when it comes; where only the generic class exists, its factory stands in for the PC one.
void RegisterPcClasses(ClassManager_Z& classes);
