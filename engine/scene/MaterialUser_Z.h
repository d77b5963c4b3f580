#pragma once

class Material_Z;

/// The per-material object of a material type that needs one (water surfaces): made by the
/// material manager's factory for the type and owned by its material, which releases and deletes
/// it when the type changes, when the material is minimised and when it is destroyed. Main thread.
class MaterialUser_Z {
public:
    MaterialUser_Z() = default;
    virtual ~MaterialUser_Z();
    MaterialUser_Z(const MaterialUser_Z&) = delete;
    MaterialUser_Z& operator=(const MaterialUser_Z&) = delete;

    /// Frees the object's device resources.
    virtual void Release();
    /// The concrete type's own step for its material (water: once a frame).
    virtual void Update(Material_Z& material) = 0;
};
