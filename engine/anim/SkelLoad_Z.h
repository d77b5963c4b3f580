#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/collision/OrientedBox.h"

#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;

/// The skeleton payload in its stored form: name keys where memory holds pointers and handles,
/// block indices for the bone links. Read and checked whole before a skeleton takes any of it.
struct SkelPayload {
    static constexpr size_t kBoneRecordSize = 248;
    static constexpr size_t kSphereRecordSize = 28;
    static constexpr size_t kBoxRecordSize = 76;

    struct Bone {
        NameKey_Z userDefineKey = 0;
        Quat localRotation;
        Vec3f localScale{1.0f, 1.0f, 1.0f};
        uint32_t flags = 0;
        Vec3f localPosition;
        Vec3f worldRotation[3];
        Quat worldQuat;
        Vec3f secondBlock[3];
        Mat4x4 world = Mat4x4::Identity();
        int32_t firstChild = -1;
        int32_t parent = -1;
        int32_t nextSibling = -1;
        int32_t prevSibling = -1;
        NameKey_Z nameKey = 0;
    };
    struct Sphere {
        Vec3f centre;
        float radius = 0.0f;
        uint32_t mask = 0;
        NameKey_Z nameKey = 0;
        NameKey_Z boneKey = 0;
    };
    struct Box {
        OrientedBox box;
        uint32_t mask = 0;
        NameKey_Z nameKey = 0;
        NameKey_Z boneKey = 0;
    };

    uint32_t flags = 0;
    ::Sphere bounds;
    std::vector<Bone> bones;
    std::vector<NameKey_Z> materialKeys;
    std::vector<NameKey_Z> partKeys;
    std::vector<std::vector<NameKey_Z>> partBoneKeys;
    std::vector<NameKey_Z> morphKeys;
    std::vector<Sphere> spheresA;
    std::vector<Sphere> spheresB;
    std::vector<Box> boxes;
};

/// Reads and writes the skeleton payload. The reader checks every count against the bytes
/// left and the bone links for one well-formed tree rooted at record 0 that the bone update's
/// stack can walk; it answers false with one ">?" log line and leaves out untouched otherwise.
class SkelLoad_Z {
public:
    static bool Read(ByteReader& cursor, SkelPayload& out);
    static void Write(ByteWriter& out, const SkelPayload& payload);
    /// Whether the links form one tree rooted at record 0 (parent, child and sibling links agree,
    /// every record reached once); on failure, what is wrong.
    static bool CheckTree(const std::vector<SkelPayload::Bone>& bones, const char*& problem);
    /// The most chains the bone update would hold pending over the whole tree.
    static int32_t PendingChains(const std::vector<SkelPayload::Bone>& bones);
};
