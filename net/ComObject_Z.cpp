#include "net/ComObject_Z.h"

ComObject_Z::~ComObject_Z() = default;

std::string ComObject_Z::GetConnectionName(const ComObj_Z*)
{
    return {};
}
