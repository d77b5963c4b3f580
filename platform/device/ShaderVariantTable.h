#pragma once

class D3D_Renderer_Z;
class ShaderVariantPlan;

/// Fills the renderer's shader set tree with every shader variant of the back end: registers the
/// entries of each lighting mode, shares or copies whole geometry classes from one mode into
/// another, then empties the program name maps. Expects an empty tree and empty program and
/// declaration lists (as ReleaseShaderObjects leaves them) and a live device. Only variants whose
/// texts carry "bCompil" are compiled while it runs. Main thread.
void BuildShaderVariantTable(D3D_Renderer_Z& renderer);

/// What BuildShaderVariantTable copies into each renderer: the table is the same for every device,
/// so it is built once, at the first call, and shared by every renderer of the process. Any thread.
const ShaderVariantPlan& SharedShaderVariantPlan();

/// Builds the table anew, as the first call of SharedShaderVariantPlan does. Any thread.
ShaderVariantPlan BuildShaderVariantPlan();
