#include "game/ai/AiClasses.h"
