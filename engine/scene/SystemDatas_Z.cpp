/*
 * Gives the defaulted virtual destructor of SystemDatas_Z one out-of-line definition.
 */
#include "engine/scene/SystemDatas_Z.h"

SystemDatas_Z::~SystemDatas_Z() = default;

