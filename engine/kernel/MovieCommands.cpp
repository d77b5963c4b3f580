#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Movie_Z.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

// Decimal or "0x" hexadecimal, the whole word.
bool ParseMovieFlags(std::string_view word, uint32_t& out)
{
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), out, base);
    return fault == std::errc{} && end == word.data() + word.size() && !word.empty();
}

// "PlayMOVie" name [1]: the full-screen player of the original console, which plays nothing here.
bool CmdPlayMovieFullScreen()
{
    const Console_Z& con = *gData.console;
    Movie_Z* movies = gData.movieManager;
    if (con.WordCount() < 2 || movies == nullptr)
        return false;
    const Console_Z::Number second = Console_Z::ParseNumber(con.Word(2));
    const int32_t flag = con.WordCount() == 3 && second.isNumber && second.value == 1.0f ? 1 : 0;
    movies->PlayFullScreen(con.Word(1), flag);
    movies->Reset();
    return true;
}

// "MoviePlay" name [flags]: starts a movie through the manager, so that one can be played by hand.
bool CmdMoviePlay()
{
    const Console_Z& con = *gData.console;
    Movie_Z* movies = gData.movieManager;
    if (con.WordCount() < 2 || movies == nullptr)
        return false;
    uint32_t flags = 0;
    if (con.WordCount() >= 3 && !ParseMovieFlags(con.Word(2), flags))
        return false;
    return movies->Play(con.Word(1), flags);
}

} // namespace

void RegisterMovieCommands(Console_Z& console)
{
    console.RegisterCommand("PlayMOVie", &console, &CmdPlayMovieFullScreen);
    console.RegisterCommand("MoviePlay", &console, &CmdMoviePlay);
}
