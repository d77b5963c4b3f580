#pragma once

class DrawContext;
class Node_Z;
struct Float4;

/// Lets a node near the camera that is not drawn prepare its level of detail: a fresh draw
/// context at the camera position, with the caller's level-of-detail values and the node as its
/// current node, asks the node's object for its distance and level choice and hands them to the
/// node's datas. True when the node has no datas or its datas prepared something; false for a
/// node without an object. Main thread.
bool PrefetchNodeLod(const Float4& cameraPosition, Node_Z& node, const DrawContext& caller);
