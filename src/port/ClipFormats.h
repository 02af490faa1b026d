#pragma once
// Registered clipboard and drag formats: the same name always gives the same id.
#include "port/Ids.h"

#include <QString>

UINT RegisterClipboardFormat(const QString& name);
// The MIME type that carries a registered format in drag data; empty for an unknown id.
QString ClipboardFormatMime(UINT format);
