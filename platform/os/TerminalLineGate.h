#pragma once

/// Whether the lines typed or piped on the terminal may run now. A player cannot type into the game
/// while it loads, so while the console's interpreter runs a script (the start-up script, a level's
/// own scripts) or has posted lines waiting (a level's loading lines run one a frame after the script
/// that asked for the level has ended), terminal lines wait until a viewport shows a world through
/// its camera; with neither they run at once. Piped "ScreenShot" thus captures the level, not the
/// frames of its loading, whatever the start-up script's last byte. Once "eXit" is asked for they
/// run at once, before the end. Main thread.
bool TerminalLinesMayRun();
