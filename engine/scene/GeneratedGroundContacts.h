#pragma once

class PhysicObj_Z;
struct GroupEnvironment;

/// The contacts of a body that the broad phase flagged as touching the generated ground: each
/// world sphere against the ground's vegetation (depth at most the sphere's radius) and each
/// world box against its trees and bushes; committed with no touched object. Nothing without a
/// generated ground in the environment.
void CollideBodyWithGeneratedGround(PhysicObj_Z& body, GroupEnvironment& env);
