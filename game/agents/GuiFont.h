#pragma once

class Fonts_Z;

/// The interface font of that name ("SMALL_FONT", "BIG_FONT"): the loaded font resource
/// "DB:>" + name + ".TFONT" that "LoadFOnt name" listed among the system fonts; null when it is
/// not listed, no longer resolves or the name is null.
const Fonts_Z* FindGuiFont(const char* name);
