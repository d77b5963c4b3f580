#pragma once

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

/// The first matrix pool and the animation manager, in their gData slots for one test.
class AnimTest : public ::testing::Test {
protected:
    Mat4x4Buffer_Z nodePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    AnimationManager_Z animations;
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};

    /// A payload of bones given as {name, parent index} in block order, identity rest pose.
    static SkelPayload MakeSkelPayload(const std::vector<std::pair<std::string, int32_t>>& bones)
    {
        SkelPayload payload;
        for (size_t i = 0; i < bones.size(); ++i) {
            SkelPayload::Bone bone;
            bone.nameKey = NameKeyOf(bones[i].first.c_str());
            bone.parent = bones[i].second;
            payload.bones.push_back(bone);
        }
        // Children are linked in block order: the first child, then siblings after it.
        for (size_t i = 1; i < bones.size(); ++i) {
            const int32_t parent = bones[i].second;
            int32_t* link = &payload.bones[static_cast<size_t>(parent)].firstChild;
            int32_t previous = -1;
            while (*link >= 0) {
                previous = *link;
                link = &payload.bones[static_cast<size_t>(*link)].nextSibling;
            }
            *link = static_cast<int32_t>(i);
            payload.bones[i].prevSibling = previous;
        }
        return payload;
    }

    static std::vector<uint8_t> WriteSkel(const SkelPayload& payload)
    {
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, payload);
        return bytes;
    }

    static bool LoadSkel(Skel_Z& skel, const SkelPayload& payload)
    {
        const std::vector<uint8_t> bytes = WriteSkel(payload);
        ByteReader cursor(bytes.data(), bytes.size());
        return skel.Load(cursor);
    }
};
