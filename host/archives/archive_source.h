#pragma once
// Archives and CD images as sources of the PC's drive, read with
// libarchive: what host/drives/source.h asks of the archive reader.

#include "host/drives/source.h"

namespace host::drives {

// Whether libarchive takes the bytes for an archive of a format the reader
// offers, also when reading it then fails: its opening says what is wrong.
bool isArchive(const std::shared_ptr<const ByteSource>& bytes);

// The drive of the archive's document, as openSource makes every drive.
OpenedSource openArchive(std::shared_ptr<ByteSource> bytes, const SourceRequest& request, std::string where);

const ArchiveSupport& archiveSupport();

}  // namespace host::drives
