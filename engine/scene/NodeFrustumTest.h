#pragma once

#include "engine/maths/Plane.h"

class Node_Z;
class DrawContext;

/// SphereInFrustum on the node's bounds; when inside, the node's world-view matrix and its
/// view-space sphere go into the context (current node, clip bits included).
bool ObjectInFrustum(Node_Z& node, const Plane (&planes)[6], DrawContext& context);
