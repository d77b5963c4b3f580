#pragma once

/// Whether the lines typed or piped on the terminal may run now. A player cannot type into the game
/// while it loads, so while the console's interpreter runs a script (the start-up script, a level's
/// loading lines) terminal lines wait until a viewport shows a world through its camera; with no
/// script running they run at once. Piped "ScreenShot" thus captures the level, not the frames of
/// its loading. Main thread.
bool TerminalLinesMayRun();
