#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The text chunks of a PNG file, read with libpng.
class PngText {
public:
    // The text under key among the chunks before the picture's pixels
    // (tEXt, zTXt and iTXt), in UTF-8: Latin-1 for tEXt and zTXt, as the
    // chunks hold them; of several under one key, the last. Empty when the
    // file cannot be read as a PNG or has no text under key.
    static std::string Read(const std::string& path, const std::string& key);
    // The same of a file open for reading, from where it stands, when its
    // first signatureRead bytes (at most the 8 of the signature) were read
    // already: a pipe can be read only once.
    static std::string Read(std::FILE* file, std::size_t signatureRead, const std::string& key);
};
