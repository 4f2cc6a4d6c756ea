#pragma once

#include "platform/core/AfxTypes.h"

#include <QIcon>
#include <QImage>

// The images of an application's resources, which its Qt resource file keeps
// under ":/res": icon N is every PNG in ":/res/icon/N/" (one file for each size,
// named after it: "16.png", "48.png"), bitmap N is ":/res/bitmap/N.png". A
// missing one gives a null icon or image.
QIcon LoadIconResource(UINT id);
QImage LoadBitmapResource(UINT id);
