#pragma once

#include "platform/window/ResourceSet.h"

// The application's resource script: menu, accelerators and toolbar 128, the
// string table, the About box (100), the Parameters dialog (130) and the
// Keyboard and Mouse dialog (131). Built once, never changed.
const ResourceSet& GetOskeltResources();
