#pragma once

#include "engine/physics/PhysicObj_Z.h"

#include <vector>

/// A body whose collision volumes are given directly, centres relative to the centre of mass.
class ShapedBody : public PhysicObj_Z {
public:
    bool NextShapeBox(BodyShapeBox& out, int32_t& cursor) override
    {
        if (cursor >= static_cast<int32_t>(boxList.size()))
            return false;
        out = boxList[static_cast<size_t>(cursor++)];
        return true;
    }
    bool NextShapeSphere(BodyShapeSphere& out, int32_t& cursor) override
    {
        if (cursor >= static_cast<int32_t>(sphereList.size()))
            return false;
        out = sphereList[static_cast<size_t>(cursor++)];
        return true;
    }
    /// Init, the shapes set up, placed at position at rest.
    void Ready(const Vec3f& position)
    {
        Init();
        FirstSetup();
        state.position = Vec4f(position, 0.0f);
        ClearContactRecords();
    }
    void AddBox(const Vec3f& half, const Vec3f& centre = Vec3f()) { boxList.push_back(BodyShapeBox{centre, half, Quat()}); }
    void AddSphere(float r, const Vec3f& centre = Vec3f()) { sphereList.push_back(BodyShapeSphere{centre, r}); }

    std::vector<BodyShapeBox> boxList;
    std::vector<BodyShapeSphere> sphereList;
};
