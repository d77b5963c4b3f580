#pragma once

#include "engine/collision/PhysContact.h"

#include <cstdint>

class PhysicObj_Z;

/// The contact solver's passes over the contacts of one contact group: penalty forces for soft
/// contacts (spring parameter strictly between 0 and 1), velocity impulses for rigid contacts
/// and for the depth of soft ones past their soft depth limit, ball links between bodies, the
/// reduction of redundant soft contacts and the lift of newly placed bodies. Main thread, inside
/// the physics world's update; nothing here allocates.

/// The spring, damping and friction force of one soft contact, added to its body's force and
/// torque accumulators and, opposite, to the other body's.
void ComputeSoftContactForce(PhysContact& contact);

/// Friction of a soft contact with sliding velocity sliding, under load, along axis (a blend of
/// the two blocks by how well the axis and the sliding agree), subtracted from friction. Answers
/// the sliding ratio: above 1 when sliding.
float ApplyContactFriction(const Vec4f& axis, const FrictionBlock& blockA, PhysContact& contact,
                           const FrictionBlock& blockB, float load, const Vec4f& sliding, Vec4f& friction);
/// The two-axis form of the probes: blockA along the axis, blockB across it; the larger ratio.
float ApplyProbeFriction(float load, const Vec4f& axis, const FrictionBlock& blockA, PhysContact& contact,
                         const FrictionBlock& blockB, const Vec4f& sliding, Vec4f& friction);

/// Relative speed along the normal at the contact, from the lever terms.
float ContactNormalVelocity(const PhysContact& contact);
/// True with the impulse magnitude when the contact must be pushed apart: towards
/// max(bias velocity, −restitution × normal speed), when that change is worth applying.
bool ComputeRestitutionImpulse(const PhysContact& contact, float normalSpeed, float& magnitude);
void SolveNormalImpulse(PhysContact& contact);
void SolveFrictionImpulse(PhysContact& contact);

/// Marks the body's contacts for impulses (rigid ones, soft ones past their depth limit, whose
/// depth then loses the limit) and fills their lever terms, effective masses, bias velocities and
/// least velocity changes. Answers whether any contact needs an impulse.
bool PrepareContactImpulses(PhysicObj_Z& body);

/// Starts each contact marked for a normal impulse from the impulses that the body's last impulse
/// loop gave a contact at the same place (within 0.02) against the same body, each remembered
/// contact used once: both bodies receive them at once and the passes only correct them. A
/// body resting on several contacts thus starts every substep from its shares of the load
/// instead of the first contact taking all of it.
void WarmStartContactImpulses(PhysicObj_Z& body);
/// Keeps the totals of the body's impulse loop for the next one (nothing when no contact).
void RememberContactImpulses(PhysicObj_Z& body);

/// One impulse step of each link of the body whose linked body is none or in its group.
void SolveBodyLinks(PhysicObj_Z& body);
void SolveBallLink(int32_t linkIndex, PhysicObj_Z& body);

/// Soft contacts of one probe (or of none) facing the same half-space: only the deepest keeps
/// its depth.
void DedupeSoftContacts(PhysicObj_Z& body);
/// Soft contacts nearer than a quarter of the body's diameter share their depth: each keeps
/// the largest of the weighted depths over the weighted sum. matrix holds 256 × 256 floats (the
/// world's scratch).
void ShareSoftContactDepth(PhysicObj_Z& body, float* matrix);
/// Deepest first.
void SortContactsByDepth(int32_t count, PhysContact** contacts);

/// Raises the body by its deepest upward contact depth, at most 0.05.
void LiftOutOfContacts(PhysicObj_Z& body);

/// Reduction after contact generation: each body with at least two contacts shares its soft
/// contacts' depth (share-depth flag) or dedupes them. matrix is the world's 256 × 256 scratch.
void ReduceSoftContacts(PhysicObj_Z* const* bodies, int32_t count, float* matrix);

/// Set only around the contact generation of the settling passes: each contact between two
/// bodies is then also entered, mirrored, in the other body's list.
bool IsSettleMode();
void SetSettleMode(bool on);

class GroupContactGenerator;
/// Settles a group holding a newly placed body: five passes that sink every body by 0.01 and
/// lift it out of its contacts, then every body is marked settled, its node written and its sleep
/// reference taken. Nothing happens when every body is already settled.
void SettleGroup(PhysicObj_Z* const* bodies, int32_t count, GroupContactGenerator& generator);
