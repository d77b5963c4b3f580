#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The 256-byte permutation from which every pseudo-random choice of terrain generation is
/// taken, indexed by floored scaled coordinates: each choice then depends only on the seed and
/// the position, never on the order of the queries.
using Permutation256 = std::array<uint8_t, 256>;

namespace seededpermutation {

/// The fixed base table that every seeded permutation is drawn from.
const Permutation256& Base();

/// The permutation of a seed: three chained base lookups, offset by the seed's bytes (lowest
/// first), pick a slot of a working copy of the base; the first slot from there on that is not
/// yet taken gives the next entry.
Permutation256 Build(int32_t seed);

} // namespace seededpermutation
