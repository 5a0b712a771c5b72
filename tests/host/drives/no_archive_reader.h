#pragma once
// An archive reader for the sources that are no archive: a folder, a
// document, a disk image. Asking it anything fails the test, so that these
// are shown to open with no archive reader behind them.

#include "host/drives/source.h"

namespace testing_drives {

const host::drives::ArchiveSupport& noArchiveReader();

}  // namespace testing_drives
