#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

// What a tornado throws at the player and how: the three debris tables and the launch of each
// kind of piece. Pure functions of their inputs; the random draws come in from the caller.

/// What kind of piece an item is: how it is launched.
enum class DebrisKind : int32_t { Small = 0, Large = 1, Car = 2, HorseTrailer = 3 };

/// Inside a tornado event volume: a tree, ⌊r × 5.9⌋ of six. r in [0, 1).
DebrisKind PickTreeDebris(float r, NameKey_Z& key);
/// Where the forest is dense: stones, trees, a car or a horse trailer, ⌊r × 10.9⌋ of eleven.
DebrisKind PickForestDebris(float r, NameKey_Z& key);
/// In the open: stones, planks, bars, a car or a horse trailer, ⌊r × 10.9⌋ of eleven.
DebrisKind PickOpenDebris(float r, NameKey_Z& key);

/// Where the piece is thrown from and at: the tornado (position, radius) and the player's vehicle
/// (node position, origin, heading, velocity).
struct DebrisThrowScene {
    Vec3f tornado;
    float radius = 0.0f;
    Vec3f player;
    Vec3f origin;
    Vec3f heading;
    Vec3f velocity;
};

/// A piece's launch: start point, velocity, angular velocity, and which of its switches go off.
struct DebrisLaunch {
    Vec3f start;
    Vec3f velocity;
    Vec3f angular;
    bool clearBuoyancy = false;
    bool clearContacts = false;
};

/// The launch of a piece of the kind; near: the player within 250. draws: the random numbers the
/// kind takes in order (a large piece one, a small piece three, the others none).
DebrisLaunch PlanDebrisLaunch(DebrisKind kind, const DebrisThrowScene& scene, bool near, const float (&draws)[3]);
