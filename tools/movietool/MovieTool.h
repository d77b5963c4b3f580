#pragma once

#include "tools/movietool/MovieScript.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

/// Encodes a parsed movie script as an Ogg Theora movie with one Vorbis track per tone; false with
/// error set when the encoder refuses it.
bool BuildMovie(const MovieScript& script, std::vector<uint8_t>& bytes, std::string& error);

/// The movietool commands; answers the exit code (0 done, 1 failed, 2 bad usage):
///   movietool build <script.txt> <movie.ogv>
///   movietool info <movie.ogv>
///   movietool --help
int RunMovieTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
