#pragma once

#include "platform/window/resources/StringResource.h"

#include <vector>

// The Scene panel's texts (ids in app/Resource.h), appended to the string
// table: per superquadric the same labels and prompts, which name their
// superquadric.
void AddScenePanelStrings(std::vector<StringResource>& table);
