#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/NodeObject_Z.h"

#include <cstdint>

class Node_Z;

/// A light with an orientation, colour and position that writes its direction, colour and
/// position into the light data of the nodes that carry it. Loaded from big files; owned by the
/// class manager. Main thread.
class Light_Z : public NodeObject_Z {
public:
    /// Stored bytes: orientation, direction, colour, intensity, parameters, position.
    static constexpr size_t kStoredBytes = 68;

    Light_Z();

    /// Reads orientation to position; false, logged and unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;
    /// Frees the lit-node list.
    void Minimize() override;
    /// Writes the light into the data of every node it lit before and of this node, which joins
    /// the list. Nothing without a node data.
    void bind(Node_Z& node, ObjectDatas_Z* datas) override;

    /// Nodes whose data this light writes; filled at run time.
    DynArray_Z<Handle_Z> litNodes;
    Quat orientation;
    Vec3f direction;
    float colour[3] = {1.0f, 1.0f, 1.0f};
    /// Not stored: only node animations write it (their second colour track).
    float colour2[3] = {0.0f, 0.0f, 0.0f};
    float intensity = 1.0f;
    float parameters[3] = {0.0f, 0.0f, 0.0f};      ///< passed on unchanged
    Vec3f position;

private:
    void WriteInto(const Node_Z& node, ObjectDatas_Z* datas, const Vec3f& colourTerm) const;
};
