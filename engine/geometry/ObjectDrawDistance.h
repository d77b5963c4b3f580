#pragma once

class DrawContext;
class Node_Z;

/// The distance a drawn object's records sort by: the context's two distance terms, or the exact
/// distance from the camera to the node when the context asks for it.
float ObjectDrawDistance(const DrawContext& context, const Node_Z& node);
/// A distance just beyond d within the sort range, so that a fading object's first pass sorts
/// behind its second; d itself when it is not positive.
float SortDistanceBeyond(float d);
