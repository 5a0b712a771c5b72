#pragma once
// The page's console fonts are unpacked on the host when the page is built,
// so reading them takes no decompression: zlib's reading calls that the
// window's font reader makes, over plain files.

#include <cstdio>

using gzFile = std::FILE*;

inline gzFile gzopen(const char* path, const char* mode) { return std::fopen(path, mode); }

inline int gzread(gzFile file, void* buffer, unsigned length)
{
    const auto got = std::fread(buffer, 1, length, file);
    return std::ferror(file) ? -1 : static_cast<int>(got);
}

inline int gzclose(gzFile file) { return std::fclose(file); }
