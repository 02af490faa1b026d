// Builds: the document layer sees itself and the layers below it.
#include "document/Stamp.h"
#include "image/ImageFile.h"
