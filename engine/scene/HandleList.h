#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

class ByteReader;

/// A stored list of objects: a DynArray_Z of handles that holds name keys from its load until its
/// link pass. Meshes and the platform's resources keep theirs with these routines. Main thread.
using HandleList = DynArray_Z<Handle_Z, 32>;

/// Reads a count n and n name keys, stored in reverse order: the first key read becomes the last
/// entry. The list is resized to exactly n. False, with the list unchanged, when the count runs
/// past the payload.
bool LoadHandleList(HandleList& list, ByteReader& cursor);
/// From the last entry to the first, each name key becomes the handle of the object registered
/// under it in the name hash, or the null handle.
void LinkHandleList(HandleList& list);
/// From the last entry to the first, marks every object that resolves and is not yet marked.
void MarkHandleList(const HandleList& list);
/// From the last entry to the first, the first whose object has that name key (an entry that does
/// not resolve counts as key 0) goes to out; out is untouched when none matches.
void FindInHandleList(const HandleList& list, Handle_Z& out, NameKey_Z key);

/// Resizes a loaded list to exactly n entries: no spare, and no block for 0.
void ResizeHandleList(HandleList& list, uint32_t n);
