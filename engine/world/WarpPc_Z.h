#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/world/Warp_Z.h"

#include <cstdint>

class Camera_Z;

/// The platform's form of a warp: it decides whether the warp and each of its box faces are
/// seen, and draws the warp's node tree with near and far distances of its own. The box faces'
/// own geometry is built and drawn by the graphics resources; this form draws the nodes and the
/// user object of the pass. Owned by the class manager; main thread.
class WarpPc_Z : public Warp_Z {
public:
    static constexpr int kUserObjects = 4;
    /// Box faces, each by four corner indices.
    static constexpr int kFaceCorners[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 5, 6},
                                               {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 3, 4, 7}};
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

    /// The user object of a pass (viewport index 0 to 3), or none.
    BaseObject_Z* GetUserObject(int32_t pass) override;
    /// When the warp is drawable, its nodes.
    void Draw(DrawContext& context) override;

    /// The objects drawn after the nodes, one per split viewport; none until the graphics layer
    /// gives them.
    Handle_Z userObjects[kUserObjects];
};
