#pragma once

#include <cstdint>
#include <vector>

class ByteWriter;
class Particles_Z;
class ParticlesData_Z;

/// Writes the payload of a particle system from its values: the emitters (each material
/// reference written as it is, the name key of the material), the deflector matrices, the stored
/// word and the capacity.
void WriteParticlesPayload(ByteWriter& w, const Particles_Z& values);

/// Writes the payload of particle data: its flag word, its six words, the element count of each
/// instance and its trailing 12-byte records.
void WriteParticlesDataPayload(ByteWriter& w, const ParticlesData_Z& values);
