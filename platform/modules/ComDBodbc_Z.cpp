#include "platform/modules/ComDBodbc_Z.h"

ComDBodbc_Z::~ComDBodbc_Z() = default;

bool ComDBodbc_Z::Init()
{
    return true;
}
