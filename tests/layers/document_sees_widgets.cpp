// Must not build: the document layer cannot see the widgets above it.
#include "widgets/SkinButton.h"
