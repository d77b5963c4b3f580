#include "engine/kernel/InputPlatForm_Z.h"

InputPlatForm_Z::~InputPlatForm_Z() = default;

bool InputPlatForm_Z::Init()
{
    return true;
}

void InputPlatForm_Z::Shutdown()
{
}

void InputPlatForm_Z::UpdateInput(float)
{
}

void InputPlatForm_Z::AddDevice()
{
}
