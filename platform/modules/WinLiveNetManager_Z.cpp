#include "platform/modules/WinLiveNetManager_Z.h"
