#include "engine/scene/MaterialManager_Z.h"

MaterialManager_Z::~MaterialManager_Z() = default;

