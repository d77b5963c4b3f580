#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

class Bitmap_Z;
class MaterialUser_Z;

/// The surface description that drawn meshes, particles, text pages and pictures refer to:
/// colours, opacity, a texture transform, a material type with derived transparency classes, and
/// nine bitmap layers. Read from big files (mostly inside material libraries) or cloned; owned by
/// the class manager; main thread. Angles in radians; colours 0 to 1.
class Material_Z : public ResourceObject_Z {
public:
    static constexpr int kLayerCount = 9;
    /// Bytes of the stored fields from colour to extra2, then 9 layer keys: 172 in all.
    static constexpr size_t kStoredFieldBytes = 136;
    static constexpr size_t kStoredBytes = kStoredFieldBytes + 4 * kLayerCount;

    static constexpr uint32_t kTypeMask = 0x1F;
    static constexpr uint32_t kFlagTransparent = 0x20;
    static constexpr uint32_t kFlagCutOut = 0x40;
    static constexpr uint32_t kFlagAdditiveA = 0x1000;
    static constexpr uint32_t kFlagAdditiveB = 0x2000;
    static constexpr uint32_t kFlagCutOutA = 0x80000;
    static constexpr uint32_t kFlagCutOutB = 0x100000;
    /// Passing all layers to RequestBitmaps.
    static constexpr int kAllLayers = 9;

    ~Material_Z() override;

    /// Reads the 172-byte payload; false, logged and unchanged when it runs short.
    bool Load(ByteReader& cursor) override;
    /// Layer keys become bitmap handles (null when unknown), then UpdateFlags.
    void LinkHandles() override;
    void PostLink() override;
    /// 1 OR the stream states of the bitmaps of the present layers.
    uint32_t GetStreamState() override;
    /// Releases and deletes the user object.
    void Minimize() override;
    /// Marks itself and, when newly marked, every layer bitmap that resolves.
    bool Mark() override;

    /// A new material (class manager, named "<name key as signed decimal>_CL") carrying this
    /// material's name key and its values; its handle goes to out.
    virtual void Clone(Handle_Z& out);
    /// The texture transform from rotation, scale and offset (about the texture's centre).
    virtual void UpdateTransform();
    /// Recomputes layerMask, the transparency classes and the user object.
    virtual void UpdateFlags();

    /// Copies the Clone values and param52 into the material of the handle.
    void CopyTo(Handle_Z target);
    /// Passes a stream request to the bitmap of one layer (0 to 8) or of every present layer (9);
    /// null when a bitmap's request answered null, else this material.
    Material_Z* RequestBitmaps(int layer, float priority);
    /// The bitmap of a layer, or null.
    Bitmap_Z* GetLayerBitmap(int layer) const;
    MaterialUser_Z* GetUser() const { return user; }

    float colour[3] = {0.5f, 0.5f, 0.5f};
    float opacity = 1.0f;
    float colour2[3] = {0.5f, 0.5f, 0.5f};
    uint32_t word28 = 0;                    ///< read with the payload
    float uvM00 = 1.0f;
    float uvM01 = 0.0f;
    int32_t param52 = -1;
    int32_t param56 = 7;                    ///< category mask of particle collisions
    float uvM10 = 0.0f;
    float uvM11 = 1.0f;
    uint16_t layerMask = 0;                 ///< bit i: layer i has a bitmap (bits 0 to 8)
    uint16_t layerPad = 0;
    uint32_t flags = 0;
    float uvOffsetU = 0.0f;
    float uvOffsetV = 0.0f;
    float param84 = 1.0f;
    float rotation = 0.0f;
    float colour3[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float factor1 = 0.02f;
    float factor2 = 0.6f;
    float factor3 = 0.0f;
    float factor4 = 0.0f;
    float scrollU = 0.0f;
    float scrollV = 0.0f;
    float scaleU = 0.0f;
    float scaleV = 0.0f;
    float extra1 = 0.0f;
    float extra2 = 0.0f;
    int32_t userType = 0;
    Handle_Z layers[kLayerCount];

private:
    void ReleaseUser();
    void CopyValuesTo(Material_Z& target) const;

    MaterialUser_Z* user = nullptr;
};

/// True when each of the four components differs by less than 1e-6.
bool ColourNearlyEqual(const float a[4], const float b[4]);
