#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/world/UserObject3DPc_Z.h"
#include "engine/world/Warp_Z.h"

#include <cstdint>

class Camera_Z;
class Renderer_Z;
class VertexBuffer_Z;

/// The platform's form of a warp: a textured box of six faces around the camera, built once per
/// link in one vertex buffer and drawn before the scene through the camera's rotation alone with
/// a projection of its own (the sky box), then the warp's node tree with near and far distances
/// of its own, then the user object of the pass. It owns four user objects. Owned by the class
/// manager; main thread.
class WarpPc_Z : public Warp_Z {
public:
    static constexpr int kUserObjects = 4;
    /// Box faces, each by four corner indices.
    static constexpr int kFaceCorners[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 5, 6},
                                               {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 3, 4, 7}};
    /// The faces' buffer: 24 vertices of 36 bytes (position, two spare words, texture
    /// coordinates 0 and 1), four a face, each face a strip of two triangles.
    static constexpr uint32_t kFaceVertexBytes = 36;
    static constexpr uint32_t kFaceBufferBytes = 6 * 4 * kFaceVertexBytes;
    static constexpr uint16_t kFaceVertexFormat = 10;
    static constexpr uint32_t kFaceBufferFlags = 34;
    /// The depth entries of the faces' projection: the depth runs from 0 at one unit to 1.0033
    /// at infinity.
    static constexpr float kFaceDepthScale = 1.0033f;
    /// Flag bit: the depth buffer is cleared after the faces.
    static constexpr uint32_t kFlagClearDepth = 0x40;
    /// The record kind of the faces (before the scene) and of the depth clear.
    static constexpr uint8_t kFaceKind = 1;
    static constexpr uint8_t kClearKind = 24;
    /// The faces' sub-order within their kind: after everything else of it.
    static constexpr uint8_t kFaceOrder = 255;
    /// The renderer's state while the faces draw: colour only, no depth.
    static constexpr uint16_t kFaceAllowedStates = 124;
    static constexpr uint16_t kFaceState = 12;
    /// The near and far distances the warp's nodes are drawn with.
    static constexpr float kNodeNear = 1.0f;
    static constexpr float kNodeFar = 300.0f;

    /// False exactly when (the root does not resolve or the nodes are not drawn) and (the warp
    /// hides without its root or all six faces are hidden).
    static bool IsWarpDrawable(const Warp_Z& warp);
    /// Whether face f, its corners offset by the root's position and taken through the camera's
    /// view matrix, can be seen: not when all four lie outside the same side plane of the camera
    /// or all four are nearer than its near distance.
    static bool IsFaceVisible(const Mat4x4& viewMatrix, const Camera_Z& camera, int32_t face, const Warp_Z& warp,
                              const Mat4x4& rootMatrix);
    /// Draws the warp's nodes that this viewport shows through the camera with near 1 and far
    /// 300, then the user object of the pass; the camera's distances are put back afterwards.
    static void DrawWarpNodes(DrawContext& context, Warp_Z& warp);

    /// The four vertices of face f, in strip order, from the box corners: 36 bytes each with
    /// texture coordinates (0, 0), (1, 0), (0, 1), (1, 1) (the second and third corner along the
    /// strip are the two that do not face the first across the quad).
    static void WriteFaceVertices(const Vec3f (&corners)[kCorners], int32_t face, uint8_t* out);

    WarpPc_Z() = default;
    /// Releases the faces' buffer when the renderer exists; the user objects go last first.
    ~WarpPc_Z() override;

    /// The warp's links, then the faces' buffer and their six records.
    void LinkHandles() override;
    /// The user object of a pass (viewport index 0 to 3), or none.
    UserObject3D_Z* GetUserObject(int32_t pass) override;
    /// When the warp is drawable: the faces, the depth clear, the nodes and the pass's user
    /// object, with the renderer's camera values put back afterwards.
    void Draw(DrawContext& context) override;

    VertexBuffer_Z* GetFaceBuffer() const { return faceBuffer; }
    const PrimitiveRecordArray& GetFaceRecords() const { return faceRecords; }

private:
    void BuildFaces();
    void ReleaseFaces();
    void DrawFaces(DrawContext& context, Renderer_Z& renderer);

    UserObject3DPc_Z users[kUserObjects];
    VertexBuffer_Z* faceBuffer = nullptr;
    PrimitiveRecordArray faceRecords;
};
