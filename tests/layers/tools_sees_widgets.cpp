// Must not build: the tools layer cannot see the widgets above it.
#include "widgets/SkinButton.h"
