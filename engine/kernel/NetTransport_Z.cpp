/*
 * Gives the base an empty Close, so that a transport may leave it out.
 */
#include "engine/kernel/NetTransport_Z.h"

NetTransport_Z::~NetTransport_Z() = default;

void NetTransport_Z::Close()
{
}
