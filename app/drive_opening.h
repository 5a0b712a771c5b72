#pragma once
// The PC's drive the command line names, made before any display starts,
// and what the program says about it once the viewer has ended.

#include "app/options.h"
#include "app/text_out.h"
#include "host/drives/source.h"
#include "host/drives/source_error.h"

namespace app {

// SOURCE [NAME] [--partition N], or the folder --drive names. Throws
// host::drives::SourceError with the line that says why not.
host::drives::OpenedSource openDrive(const Options& options);
// The exit status after the viewer has run on the drive with `status`:
// 2 when the source failed under the PC, 1 when the PC's document was
// missing or could not be opened; each with a line on `err` that says so.
int statusAfterRun(const host::drives::OpenedSource& drive, int status, TextOut& err);

}  // namespace app
