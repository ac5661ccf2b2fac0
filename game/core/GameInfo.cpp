#include "game/core/GameInfo.h"
