/*
 * Holds the steps shared by opening any source; the probe reads through the drive's own file
 * object, so it meets the failures the PC would meet.
 */
#include "host/drives/document_files.h"

#include <vector>

#include "host/drives/source_error.h"

namespace host::drives {

namespace {
constexpr std::size_t kProbeBytes = 64 * 1024;
}  // namespace

bool endsInDoc(std::string_view name)
{
    return name.size() >= 4 && pc::sameDosName(name.substr(name.size() - 4), ".DOC");
}

std::pair<pc::DosPath, std::string> folderAndName(pc::DosPath path)
{
    // The path needs at least one part, since back() of an empty one is undefined.
    auto name = std::move(path.back());
    path.pop_back();
    return {std::move(path), std::move(name)};
}

void readStart(pc::DriveFile& file, const ReadTrouble& trouble)
{
    std::vector<char> start(kProbeBytes);
    // A read may give less than asked, so it repeats until the buffer is full or the file ends.
    for (std::size_t got = 0; got < start.size();) {
        const auto read = file.read(start.data() + got, start.size() - got);
        if (read < 0) throw SourceError(trouble.first() ? *trouble.first() : "the source cannot be read");
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
}

}  // namespace host::drives
