#include "engine/play/CameraStream_Z.h"

void CameraStream_Z::Init()
{
    Manipulator_Z::Init();
    SetGroup(kGroupCameraStream);
    viewportIndex = -1;
}

void CameraStream_Z::Update(float)
{
}
