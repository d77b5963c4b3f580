#include "engine/scene/AnimationManager_Z.h"

AnimationManager_Z::~AnimationManager_Z() = default;

