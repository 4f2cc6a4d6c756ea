#pragma once

// The program's resources as the tests of its menus, strings and dialogs read them.

#include "app/desktop/OskeltResources.h"

inline const ResourceSet& Res() {
    return GetOskeltResources();
}
