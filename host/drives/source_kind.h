#pragma once
// What a file named as the PC's drive holds, by its bytes first and its
// name's extension second: a FAT disk image (a floppy, or a hard disk with
// a partition table), an archive or CD image for libarchive, or else a
// document. Archives of formats nothing here reads are named and refused.

#include <filesystem>

#include "host/drives/byte_source.h"

namespace host::drives {

enum class SourceKind { Document, FatImage, PartitionedDisk, Archive };

// Throws SourceError for a format that cannot be read, or a file whose
// name says image or archive and whose bytes are neither.
SourceKind kindOf(const std::filesystem::path& name, const std::shared_ptr<const ByteSource>& bytes);

}  // namespace host::drives
