#pragma once

#include <cstdint>

class GroupContactGenerator;
class PhysicObj_Z;

/// Integrates the bodies of one contact group together over dt in substeps of at most substep,
/// with the scheme of the largest integration mode among them: 0 explicit Euler, 1 semi-implicit
/// Euler, 2 and 3 averaged (3 also averages the accelerations with the previous substep's), 4 to
/// 6 predictor-corrector variants, 7 holds every body still. Only free bodies move. Answers the
/// number of substeps. With a generator, the contacts are generated (and reduced) before the
/// forces of every substep; without one, the bodies keep the contacts they hold. Main thread.
int32_t IntegrateBodies(PhysicObj_Z* const* bodies, int32_t count, float dt, float substep,
                        GroupContactGenerator* generator = nullptr);

/// Contacts (with a generator), forces and accelerations of every body for the current substep.
void ComputeBodyDerivatives(PhysicObj_Z* const* bodies, int32_t count, GroupContactGenerator* generator = nullptr);
