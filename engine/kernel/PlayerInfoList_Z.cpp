#include "engine/kernel/PlayerInfoList_Z.h"

PlayerInfoList_Z::~PlayerInfoList_Z() = default;
