#pragma once

class Console_Z;

/// Registers "RoadSystemImage [size]": asks for the road system picture (RoadSystem.tga in the
/// output folder) at size x size pixels over the 140,000-unit square, 1024 when no size is given;
/// the road form's next tile build writes it once. The full 9336 x 9336 picture only when that
/// size is given. Without the command no picture is written.
void RegisterRoadSystemImageCommand(Console_Z& console);
