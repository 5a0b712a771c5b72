#pragma once
// What a file named as the PC's drive holds, by its bytes first and its
// name's extension second: a FAT disk image (a floppy, or a hard disk with
// a partition table), an archive or CD image, or else a document. Archives
// of formats nothing here reads are named and refused. Whether bytes are
// an archive the archive reader takes is the reader's to say; it is asked
// only of bytes that may be one (host/drives/archive_signatures.h).

#include <filesystem>
#include <functional>
#include <memory>

#include "host/drives/byte_source.h"

namespace host::drives {

enum class SourceKind { Document, FatImage, PartitionedDisk, Archive };

// Whether the archive reader takes the bytes for an archive of a format it
// reads, also one it then cannot read through.
using ArchiveTest = std::function<bool(const std::shared_ptr<const ByteSource>& bytes)>;

// Throws SourceError for a format that cannot be read, or a file whose
// name says image or archive and whose bytes are neither; passes on what
// `isArchive` throws.
SourceKind kindOf(const std::filesystem::path& name, const std::shared_ptr<const ByteSource>& bytes,
                  const ArchiveTest& isArchive);

}  // namespace host::drives
