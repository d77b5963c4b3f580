/*
 * Holds the table of command-line switches and prints the usage text built around it. AsksForUsage
 * only scans the arguments for a help word; PrintProgramUsage writes the opening, a row for each
 * table entry and then the exit codes, all to the stream it is given.
 */
#include "platform/os/ProgramUsage.h"

#include "platform/os/WinMain.h"

#include <cstring>

// The usage loop prints straight from this table, so a new row shows up there by itself. The size
// is repeated in the header and must change with it; a size above the number of rows would leave
// null texts for fprintf.
const ProgramSwitch kProgramSwitches[10] = {
    {"-L", "writes the log file, logfile.txt in the output folder (every console line)"},
    {"-W", "runs in a window centred on the screen (without it: full screen)"},
    {"-Headless", "runs headless, as without a display: OpenGL on surfaceless EGL, no window"},
    {"-NullRender", "draws nothing: the engine's recording null renderer"},
    {"-NullDevice", "runs the device renderer on the recording null back end"},
    {"-SoundWav", "writes the game's sound to sound.wav in the user's cache folder instead of playing it"},
    {"-HS", "doubles the size of the shadow maps"},
    {"-I", "starts without the platform's services"},
    {"-E", "kept for the engine's flag of that name (nothing reads it)"},
    {"-mce", "a start from the media-centre shell (no such shell here: nothing to restart)"},
};

bool AsksForUsage(int argc, const char* const* argv)
{
    // Starts at 1 to skip the program's name. Arguments must match whole, so "-help" does not
    // count.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0))
            return true;
    }
    return false;
}

void PrintProgramUsage(std::FILE* out)
{
    std::fputs("usage: ridgerun [switches]\n"
               "Runs the game on the data root, the working folder (it must hold the start-up script User.tsc;\n"
               "the sample data root is data/).\n\nSwitches:\n",
               out);
    // The word is padded to twelve columns: "-L" gets ten spaces, "-NullDevice" one.
    for (const ProgramSwitch& entry : kProgramSwitches)
        std::fprintf(out, "  %-12s %s\n", entry.word, entry.what);
    // The eight exit codes fill the %d fields by position, so text and arguments must be reordered
    // together.
    std::fprintf(out,
                 "  %-12s prints this usage and exits\n\n"
                 "Every line typed or piped on the standard input runs as a console line once the level is\n"
                 "loaded and playing; a line that fails gets one \">?\" line saying why.\n"
                 "Output files (screenshots, logs, traces, captures) land in $XDG_DATA_HOME/ridgerun/\n"
                 "(~/.local/share/ridgerun/ by default).\n\n"
                 "Exit codes: %d a normal end; %d the main function failed; %d another instance runs; %d the\n"
                 "terminal console could not be made; %d headless with nothing left that could end the game;\n"
                 "%d the main window could not be made; %d the working folder is not a data root; %d headless,\n"
                 "a script line failed or a file was refused.\n",
                 "--help, -h", kExitNormal, kExitMainFailed, kExitRefused, kExitConsoleFailed, kExitNothingLeft,
                 kExitWindowFailed, kExitNotDataRoot, kExitScriptFaults);
}
