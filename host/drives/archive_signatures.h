#pragma once
// A quick look at whether bytes could be an archive the archive reader
// takes: the first bytes of each of its formats and compressions, of a
// self-extracting program, of a tar header with its checksum, or a ZIP
// archive's end record near the end. It never turns away an archive the
// reader takes, and lets through much that is none; the reader, and the
// library behind it, is then asked only of bytes that passed.

#include "host/drives/byte_source.h"

namespace host::drives {

bool mayBeAnArchive(const ByteSource& bytes);

}  // namespace host::drives
