#include "engine/agents/VolumeAgent_Z.h"

void VolumeAgent_Z::OnEnter(Handle_Z) {}
void VolumeAgent_Z::OnStay(Handle_Z) {}
void VolumeAgent_Z::OnLeave(Handle_Z) {}
void VolumeAgent_Z::OnObjectEvent(Handle_Z) {}
