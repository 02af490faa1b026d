// Builds: the tools layer sees itself and the layers below it.
#include "tools/AnimationPlayer.h"
#include "document/Stamp.h"
