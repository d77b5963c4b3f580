#include "net/ComObj_Z.h"

ComObj_Z::~ComObj_Z() = default;

void ComObj_Z::OnCreated()
{
}
