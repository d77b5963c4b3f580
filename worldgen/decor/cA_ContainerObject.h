#pragma once

#include "worldgen/decor/cA_BaseDecorObject.h"

struct ViewVolume;

/// A cell of the decor tree: a square of size S with the kinds that suit S, split into four
/// sub-cells of S / 2 while the camera is within S x split factor, down to 24 units. Lives in its
/// structure's pool (owner), made by AllocObject. Generation thread.
class cA_ContainerObject : public cA_BaseDecorObject {
public:
    void SetContext(GenWorldContext& value) override;
    cA_BaseDecorObject* Create() const override { return new cA_ContainerObject(); }
    /// Update on each kind in order.
    void Update(const Vec3f& camera) override;
    /// Empties the ids of every kind and, recursively, of their grass and kinds, without posting
    /// anything (teardown); the id arrays keep their storage.
    virtual void EmptyInstances();

    /// Appends the landscape kind, then trees, bushes and meshes below their size limits.
    void CreateKinds(float cellSize);
    /// Ground heights, corners and bounding sphere of the square at the position's (x, z).
    void ComputeBounds(bool isTopLevel);
    /// Context, size, split distance, square and sphere handed to each kind.
    void PropagateToKinds();
    void Subdivide();
    void Unsubdivide();
    /// Generated, or near with four ready sub-cells.
    bool IsReady() const;
    /// One traversal of the subtree rooted here around the camera record (see the .cpp).
    void UpdateTree(const ViewVolume& camera);

    cA_ContainerObject* SubCell(int quadrant) const;
    float SplitFactor() const;
};
