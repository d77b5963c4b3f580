#pragma once

#include <string>

class ComObj_Z;

/// A network endpoint (a client or a server connection object) that creates and owns a world. It
/// answers the name of the connection behind a replicated object: the base knows no connection and
/// answers an empty text, as a server does for no object.
class ComObject_Z {
public:
    ComObject_Z() = default;
    virtual ~ComObject_Z();
    ComObject_Z(const ComObject_Z&) = delete;
    ComObject_Z& operator=(const ComObject_Z&) = delete;

    /// object may be null.
    virtual std::string GetConnectionName(const ComObj_Z* object);
    /// The protocol that the endpoint speaks, sent with its login: "NeravNetV0.001" for the
    /// engine's endpoints; the game's own clients name theirs.
    virtual const char* GetProtocolName() const;
};
