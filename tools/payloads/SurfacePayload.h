#pragma once

class ByteWriter;
class Surface_Z;

/// Writes the payload of a curved surface from its values: points, attributes, curves, faces
/// (each material reference written as it is, the name key of its material animation), edges,
/// corner attributes, condition words, curve tree and the cell grid when it has one.
void WriteSurfacePayload(ByteWriter& w, const Surface_Z& values);
