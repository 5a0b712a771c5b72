#pragma once
// What opening a source does the same way whatever holds it: telling a
// document by its name, parting a path into its folder and name, and
// reading the start of a file before the PC starts.

#include <string>
#include <string_view>
#include <utility>

#include "host/drives/read_trouble.h"
#include "pc/dos_path.h"
#include "pc/drive.h"

namespace host::drives {

bool endsInDoc(std::string_view name);

// The folder and the file's name of a DOS path from the root.
std::pair<pc::DosPath, std::string> folderAndName(pc::DosPath path);

// Reads the start of a file the PC will read, so that a source that fails
// there (a method the library cannot decode, an image cut short) says so
// before the PC starts; throws SourceError.
void readStart(pc::DriveFile& file, const ReadTrouble& trouble);

}  // namespace host::drives
