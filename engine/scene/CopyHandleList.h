#pragma once

#include "engine/scene/HandleList.h"

/// Makes target a copy of source: target is emptied, given room for the source's count (at most
/// 16,383 spare entries in one step) and every handle of source is appended in order.
void CopyHandleList(HandleList& target, const HandleList& source);
