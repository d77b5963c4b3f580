#pragma once

class PopupMenu_Z;

/// Adds the top page "Brindel" to the console's debug menu, with its pages "Trophies", "Sound",
/// "Vibrations", "Debug" and "Cheats": check items 40175 to 40197, each flipping its switch in
/// gGameDebugFlags and checked while the switch is set.
void BuildBrindelMenu(PopupMenu_Z& menu);
