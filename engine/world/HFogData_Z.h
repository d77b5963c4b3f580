#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/render/Float4.h"
#include "engine/scene/ObjectDatas_Z.h"

#include <cstdint>

/// The fog description that a node inside a height fog volume carries as its datas: the
/// volume's matrix in the node's space, its colour and whether it is on. The volume (HFog_Z)
/// writes it when the node is bound; the renderer turns it into a fog plane. Owned by the class
/// manager; main thread.
class HFogData_Z : public ObjectDatas_Z {
public:
    /// Bytes read after the flags word: fog matrix, colour, enabled byte.
    static constexpr size_t kStoredBytes = 77;

    /// Reads the flags word, the fog matrix, the colour and the enabled byte; false, logged and
    /// unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;
    /// Makes an "HFogData_Z" of the same name holding the matrix, colour and enabled byte; its
    /// handle goes to out (null when it could not be made).
    void Clone(Handle_Z& out, Handle_Z owner) override;

    /// The fog plane of the data for a node matrix: (0, 0, 0, 255) without data or when it is
    /// off; otherwise, with M = fog matrix x node matrix, the normal n = M's y axis x 256 / |y|^2
    /// and the distance -n . M's translation, so that the plane value runs 0 to 256 across the
    /// volume's height. A plane is given, the renderer's fog colour becomes the data's colour.
    static Float4 GetFogPlane(const Mat4x4& nodeMatrix, const HFogData_Z* data);

    Mat4x4 fogMatrix = Mat4x4::Identity();
    float colour[3] = {0.0f, 0.0f, 0.0f};
    uint8_t enabled = 0;
};
