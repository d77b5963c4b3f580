#pragma once

class Console_Z;

/// Registers "DisplayImage name": shows the loaded bitmap "DB:>name.TGA" through the renderer in
/// gData.renderer. The renderer registers it when it is constructed.
void RegisterDisplayImageCommand(Console_Z& console);
