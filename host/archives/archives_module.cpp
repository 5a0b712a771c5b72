// The archive reader as a module the program opens for a source that is,
// or may be, an archive or CD image. The program declares the same
// signature in app/drive_opening.cpp.

#include "host/archives/archive_source.h"

extern "C" const host::drives::ArchiveSupport* tavodoc_archive_support() { return &host::drives::archiveSupport(); }
