#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

class NodeObject_Z;
class ObjectDatas_Z;

/// The material of that name key in the loaded material libraries' groups of that key (the
/// system data's libraries in load order); the null handle when none has it or no system data
/// exists.
Handle_Z FindLibraryMaterial(uint32_t groupKey, NameKey_Z materialKey);

/// The object, drawn with that instance data, draws material in place of its material of that
/// name key (its mesh's material slot, or its skin's slot in every part of the skeleton); false
/// when the object has no such material or the data cannot hold the replacement.
bool ReplaceObjectMaterial(NodeObject_Z& object, ObjectDatas_Z* datas, NameKey_Z materialKey, Handle_Z material);
