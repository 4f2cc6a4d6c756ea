#pragma once

#include <string>

// The texts of the command line made from its table of options
// (CommandLineOptions) and of picture formats (PictureFormat): the usage and
// --help, at most 80 columns wide.
class CommandLineHelp {
public:
    static std::string Usage();
    static std::string Help();
};
