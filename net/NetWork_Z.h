#pragma once

#include "engine/kernel/NetManager_Z.h"

/// A network object that holds endpoints: the client-and-server holder and the live service's
/// peer-to-peer objects that derive from it.
class NetWork_Z : public NetObject_Z {};
