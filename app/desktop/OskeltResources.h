#pragma once

#include "platform/window/resources/ResourceSet.h"

// The application's resource script (ids in app/Resource.h): menu,
// accelerators and toolbar IDR_MAINFRAME, the string table, the About box, the
// Parameters dialog and the Keyboard and Mouse dialog. Built once, never
// changed.
const ResourceSet& GetOskeltResources();
