#include "net/ComObject_Z.h"

ComObject_Z::~ComObject_Z() = default;

std::string ComObject_Z::GetConnectionName(const ComObj_Z*)
{
    return {};
}

const char* ComObject_Z::GetProtocolName() const
{
    return "NeravNetV0.001";
}
