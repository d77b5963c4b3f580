#pragma once

#include "engine/maths/Quat.h"

#include <cstdint>

/// The coefficients of one direction of the friction law.
struct FrictionBlock {
    float c[8] = {};   ///< static grip, grip range, sliding grip, linear drag, root drag, low-speed grip, probe drag, saturation gain
};

/// What two touching surfaces make of a contact: the spring and damping of soft contacts, the
/// bias and restitution of rigid ones, friction and the probe-only terms. Spring 0 makes the
/// contact rigid, 1 gives it no spring.
struct ContactMaterial {
    float spring = 0.0f;
    float biasRate = 0.0f;
    float softDepthLimit = 0.0f;
    float depthOffset = 0.0f;
    float approachDamping = 0.0f;
    float separationDamping = 0.0f;
    float approachDamping2 = 0.0f;
    float separationDamping2 = 0.0f;
    FrictionBlock frictionA;      ///< along the friction axis
    FrictionBlock frictionB;      ///< across it (probe contacts)
    float maxForce = 0.0f;
    float loadBase = 0.0f;
    float loadBlend = 0.0f;
    float probeDepthOffset = 0.0f;
    float loadExponent = 0.0f;
    Quat normalTilt;
    uint8_t frictionFlag = 0;     ///< the flagged terms take the minimum when both materials set it
};

/// The material of a contact from the owner's (or probe's) material and the touched body's:
/// each term by its maximum, minimum or flagged rule, the tilts multiplied first × second. The
/// grip range of frictionA takes the maximum, frictionB comes from the first material and the
/// flag is set only when both materials set it.
void CombineContactMaterial(const ContactMaterial& first, ContactMaterial& out, const ContactMaterial& second);

/// One evaluation of the friction law.
struct FrictionAnswer {
    float force = 0.0f;        ///< F
    float required = 0.0f;     ///< r: the drag force over the load
    float denominator = 0.0f;  ///< g: grip range plus static level
    float ratio = 0.0f;        ///< r / g, above 1 when sliding
};

/// The friction of one direction at sliding speed s > 0 under load P: a speed drag that
/// saturates past the static grip over the grip range; probe contacts add the probe drag.
FrictionAnswer RunFrictionLaw(const FrictionBlock& f, float speed, float load, bool probe);
