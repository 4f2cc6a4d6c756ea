#pragma once

#include <iosfwd>
#include <string_view>

// Standard output of the command-line modes, written straight to file
// descriptor 1 so that every failure is seen with its reason: a full disk, a
// closed descriptor, a device that takes nothing (/dev/full).
class StandardOutput {
public:
    // Writes all of text. False when that failed, with "oskelt: cannot write to
    // standard output: <reason>" on err.
    static bool Write(std::string_view text, std::ostream& err);
};
