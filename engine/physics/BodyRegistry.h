#pragma once

class PhysicObj_Z;

/// Where rigid bodies are entered to be stepped: the game's physics world, reached by the
/// agents through the world they enter. Main thread.
class BodyRegistry {
public:
    virtual ~BodyRegistry() = default;
    virtual void RegisterBody(PhysicObj_Z& body) = 0;
    virtual void UnregisterBody(PhysicObj_Z& body) = 0;
};
