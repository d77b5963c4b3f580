#include "engine/render/PrimitiveBuffersPool_Z.h"

PrimitiveBuffersPool_Z::~PrimitiveBuffersPool_Z() = default;
