#pragma once

class D3D_Renderer_Z;

/// Fills the renderer's shader set tree with every shader variant of the back end: registers the
/// entries of each lighting mode, shares or copies whole geometry classes from one mode into
/// another, then empties the program name maps. Expects an empty tree and empty program and
/// declaration lists (as ReleaseShaderObjects leaves them) and a live device. Only variants whose
/// texts carry "bCompil" are compiled while it runs. Main thread.
void BuildShaderVariantTable(D3D_Renderer_Z& renderer);
