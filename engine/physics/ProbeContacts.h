#pragma once

#include "engine/collision/PhysContact.h"

#include <cstdint>

class PhysicObj_Z;
struct GroupEnvironment;

/// Completes a contact a probe made on the body: its depth along the body's probe axis, the
/// probe's statistics and, unless the probe is simple, its rolling velocity, depth offset and
/// normal tilt. toOtherBody marks a contact that belongs to the other body of a pair.
void FinishProbeContact(ContactProbe& probe, PhysicObj_Z& body, PhysContact& contact, bool toOtherBody);

/// Every active probe of the body against the generated ground and its environment candidates;
/// false when the body's contact list filled up.
bool CollideProbesWithEnvironment(PhysicObj_Z& body, const GroupEnvironment& environment);

/// Appends to records (from count, never past capacity) the contacts of b's active probes with
/// c's spheres and boxes; returns the new count.
int32_t CollidePairProbes(PhysicObj_Z& b, PhysicObj_Z& c, PhysContact* records, int32_t count, int32_t capacity);
