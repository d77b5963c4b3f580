#pragma once

#include "engine/render/PrimitiveBlock.h"

#include <cstdint>
#include <string>

/// Draws a format-42 block (position, normal, colour, uv floats) through the OpenGL back end on a
/// headless context, lit from above and seen obliquely, and writes the picture as a 32-bit TGA of
/// size x size pixels. False, with a ">?" line in error, without a GL context or on any failure.
bool DrawFormat42BlockToTga(const PrimitiveBlockResult& block, uint32_t size, const std::string& path,
                            std::string& error);
