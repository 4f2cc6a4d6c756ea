#pragma once

#include "scene/SceneSetting.h"

#include <iosfwd>
#include <string>
#include <vector>

// oskelt --info SCENE: loads the scene as File > Open does and writes it as
// JSON, after the changes of --set. Needs no display and makes no window.
class InfoRunner {
public:
    // 0 with the JSON on standard output; 1 when the file cannot be opened or
    // is corrupt or refuses a --set, with nothing on standard output, or when
    // standard output cannot be written, with the message on err.
    static int Run(const std::string& scenePath, std::ostream& err,
                   const std::vector<SceneSetting::Change>& settings = {},
                   const std::string& refusal = "--set is refused");
};
