#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/CollisionVolData.h"
#include "engine/scene/Object_Z.h"

#include <cstdint>
#include <vector>

class Node_Z;
struct MoveHit;

/// A collision volume: a placed object of one or more boxes that blocks nothing. Movers keep
/// the volumes their "COLLECT" sphere overlaps in their touch list and its trigger-volume agent
/// hears of enters and leaves; it also names twelve objects and twelve numbers for that agent
/// and the animations it starts when switched on. Object type 14. Created by the class manager;
/// main thread.
class CollisionVol_Z : public Object_Z {
public:
    static constexpr int32_t kDefaultEnterKey = 58;
    static constexpr int32_t kDefaultLeaveKey = 59;
    static constexpr uint32_t kVolumeCategory = 4;   ///< category 1 bit of the volume gather

    CollisionVol_Z();
    /// Reads the payload; false (logged, volume unchanged) on bad data.
    bool Load(ByteReader& cursor) override;
    /// Name keys of the references and of both animation lists become handles (null when unknown).
    void LinkHandles() override;
    bool Mark() override;

    /// The overlap test of the volume gather: answers only when category1 has the volume bit;
    /// the first touched box (stored order) fills hit (high surface flags 4, box index in its
    /// extra word, the volume's node and object).
    bool TestVolume(Node_Z& node, const Sphere& sphere, MoveHit& hit, uint32_t category1) const;

    const CollisionVolData& GetData() const { return data; }
    CollisionVolData& GetData() { return data; }
    int32_t EnterKey() const { return data.enterKey != 0 ? static_cast<int32_t>(data.enterKey) : kDefaultEnterKey; }
    int32_t LeaveKey() const { return data.leaveKey != 0 ? static_cast<int32_t>(data.leaveKey) : kDefaultLeaveKey; }
    bool HasEnterKey() const { return data.enterKey != 0; }
    /// The agent class that the volume's node gets (its id word); 0 for none named.
    NameKey_Z AgentKey() const { return data.idWord; }
    Handle_Z GetReference(int32_t i) const { return references[i]; }

    /// What the trigger volumes read of the volume's parameters: of its twelve numbers the first
    /// is the text value and the second the facing value; its first five references are the
    /// linked nodes.
    static constexpr int32_t kLinkedNodes = 5;
    /// The text value plus 0.5, truncated; 0 when that is not a number or lies beyond the range
    /// of an integer (the value comes from the volume's file).
    int32_t TextId() const
    {
        const float rounded = data.values[0] + 0.5f;
        return rounded > -2147483648.0f && rounded < 2147483648.0f ? static_cast<int32_t>(rounded) : 0;
    }
    float FacingValue() const { return data.values[1]; }
    Handle_Z GetLinkedNode(int32_t i) const { return i >= 0 && i < kLinkedNodes ? references[i] : Handle_Z(); }

    Handle_Z references[CollisionVolData::kParameterCount];
    std::vector<Handle_Z> nodeAnims;
    std::vector<Handle_Z> materialAnims;

private:
    CollisionVolData data;
};
