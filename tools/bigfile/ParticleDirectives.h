#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "particles", "particlesdata" and "warp" lines, each filling one object from one
/// line of words (numbers in C notation, names turned into name keys):
///     particles [capacity N] emitter MATERIAL ELEMENTS AMOUNT LIFE SPEED SIZE SPREAD R G B [flags F] ...
///         a Particles_Z's key part (object type 18) and payload: each emitter its material, the
///         elements it reserves, particles a second, their life in seconds, their speed, their size,
///         the half angle of their cone (radians, about +y), their colour and its flags (default
///         1, looping); its tracks hold factor 1. The capacity (default 256) is the particles one
///         draw batch makes room for
///     particlesdata [flags F] [fade OUT IN] states ELEMENTS...
///         a ParticlesData_Z's payload: its flag word (default 0x101), its fade-out and fade-in
///         distances (default 0, none) and one state per emitter with its element count
///     warp [flags F] box HALF [faces F0 F1 F2 F3 F4 F5] [root NODE]
///         a Warp_Z's payload: its flag word (default 0), a box of that half size around the
///         camera, its six face objects (materials) and its bound node (default none)
/// False with what set when the line is wrong; key and payload are then unchanged.
bool AppendParticleDirective(const std::vector<std::string>& words, const std::string& objectName,
                             std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what);
