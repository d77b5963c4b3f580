#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/NodeObject_Z.h"

#include <cstdint>

/// A height fog volume placed in the world: a box given by its orientation, position and size,
/// with a fog colour and an enable byte. Every node it is bound to carries an HFogData_Z as its
/// datas, which the volume fills with its colour and its matrix in that node's space. Owned by
/// the class manager; main thread. World units.
class HFog_Z : public NodeObject_Z {
public:
    /// Bytes of the stored payload: volume matrix, orientation, colour, position, size, enabled.
    static constexpr size_t kStoredBytes = 117;

    HFog_Z();

    /// Reads the volume matrix, orientation, colour, position, size and enabled byte; false,
    /// logged and unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;
    /// Empties the list of carrying nodes.
    void Minimize() override;
    /// With a data object: rebuilds the volume matrix, binds the bounds, then writes the fog into
    /// the datas of every carrying node (last first) and of this node, which joins the list.
    void bind(Node_Z& node, ObjectDatas_Z* datas) override;

    /// scale by size, then the orientation's rotation, then the translation to position.
    void RebuildVolumeMatrix();

    Mat4x4 volumeMatrix = Mat4x4::Identity();
    Quat orientation;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    Vec3f position;
    Vec3f size{1.0f, 1.0f, 1.0f};
    uint8_t enabled = 0;
    DynArray_Z<Handle_Z, 8> carryingNodes;

private:
    void WriteFog(Node_Z& node) const;
};
