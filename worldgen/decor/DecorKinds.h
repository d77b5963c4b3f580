#pragma once

#include "worldgen/decor/cA_BaseDecorObject.h"

// The decor kinds a cell owns by its size. Each generates the cell's content in its Update; until
// their generation comes they place nothing, so a generated cell holds no primitive yet.

/// The landscape meshes of a cell (always made): its ground, splat and water meshes from a
/// 25 x 25 sampled grid; owns the cell's grass (LandscapeObject.cpp).
class cA_PaysageObject : public cA_BaseDecorObject {
public:
    cA_BaseDecorObject* Create() const override { return new cA_PaysageObject(); }
    /// SampleGrid, BuildGroundMeshes (posting every primitive), then UpdateGrass.
    void Update(const Vec3f& camera) override;
    /// Replaces the cell's grass: a new grass object generated when the cell is below the
    /// context's grass size limit, none otherwise.
    virtual void UpdateGrass(const Vec3f& camera);
};

/// The grass of a small landscape cell: one tuft mesh (format 40, GRASS layer) over every whole
/// unit of its square where the ground grows grass (GrassObject.cpp).
class cA_GrassObject : public cA_BaseDecorObject {
public:
    cA_BaseDecorObject* Create() const override { return new cA_GrassObject(); }
    /// Builds and posts the cell's tufts; nothing while the grass switch is clear.
    virtual void Generate(const Vec3f& camera);
    /// The points Generate tested (the last call).
    int TestedPoints() const { return tested; }

private:
    int tested = 0;
};

/// The trees of a cell below the tree size limit: the context's tree field places them, merged
/// into one primitive per material and level-of-detail band.
class cA_TreesObject : public cA_BaseDecorObject {
public:
    float GetRadiusMargin() const override { return 5.0f; }
    float GetHeight() const override { return 30.0f; }
    cA_BaseDecorObject* Create() const override { return new cA_TreesObject(); }
    void Update(const Vec3f&) override;
};

/// The bushes of a cell below the bush size limit, as the trees with the bush field.
class cA_BushesObject : public cA_BaseDecorObject {
public:
    float GetRadiusMargin() const override { return 2.0f; }
    float GetHeight() const override { return 10.0f; }
    cA_BaseDecorObject* Create() const override { return new cA_BushesObject(); }
    void Update(const Vec3f&) override;
};

/// The meshes along roads of a cell below 400 units; it shows and hides its meshes itself.
class cA_MeshObject : public cA_BaseDecorObject {
public:
    void HideInstances() override {}
    void ShowInstances() override {}
    cA_BaseDecorObject* Create() const override { return new cA_MeshObject(); }
    /// Scatters and places the rule meshes of the cell's square (MeshPlacement.cpp).
    void Update(const Vec3f&) override;
    /// Gives each of its shared mesh instances back, then the base behaviour.
    void ReleaseInstances() override;
};
