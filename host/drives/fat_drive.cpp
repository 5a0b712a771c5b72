/*
 * Serves files from a FAT volume to the PC. A DOS path is resolved against the current directory,
 * then followed from the root one folder at a time; opening yields a reader that walks the file's
 * cluster chain as bytes are asked for. Read trouble in these calls is noted in an object shared
 * by the drive and its files, and the PC gets only an error code. The search by extension instead
 * lets the exception through to its caller.
 */
#include "host/drives/fat_drive.h"

#include <algorithm>
#include <functional>
#include <set>

#include "host/drives/source_error.h"

namespace host::drives {

namespace {

// DOS keeps paths within 64 characters, some thirty folders deep at most.
constexpr std::size_t kDeepestFolder = 32;

// Reads forward only, keeping its own position and current cluster, so files opened separately do
// not affect each other while they share the volume.
class FatFile : public pc::DriveFile {
public:
    FatFile(std::shared_ptr<const FatVolume> volume, FatEntry entry, std::shared_ptr<ReadTrouble> trouble)
        : volume_(std::move(volume)),
          entry_(std::move(entry)),
          trouble_(std::move(trouble)),
          cluster_(entry_.firstCluster)
    {
    }

    std::ptrdiff_t read(char* buffer, std::size_t size) override
    {
        if (position_ >= entry_.size || size == 0) return 0;
        const std::uint32_t clusterBytes = volume_->clusterBytes();
        try {
            const auto inCluster = static_cast<std::uint32_t>(position_ % clusterBytes);
            // The step to the next cluster waits until more bytes are wanted. With 2048-byte
            // clusters and a file of 4096, it happens at position 2048; at 4096 the end test above
            // returns first, so the chain's end is not taken for an error.
            if (inCluster == 0 && position_ > 0) {
                const auto following = volume_->next(cluster_);
                if (!following) throw SourceError("the FAT chain of " + entry_.name + " ends before the file does");
                cluster_ = *following;
            }
            // One call stays inside one cluster and may return less than asked: at position 1500
            // of a 2048-byte cluster, a request for 1000 gets at most 548. Callers must repeat
            // until they get 0.
            const auto count = static_cast<std::size_t>(
                std::min<std::uint64_t>({size, clusterBytes - inCluster, entry_.size - position_}));
            if (!volume_->readCluster(cluster_, inCluster, buffer, count))
                throw SourceError("the image ends inside " + entry_.name);
            position_ += count;
            return static_cast<std::ptrdiff_t>(count);
        } catch (const SourceError& e) {
            // The exception stops here: the caller sees -1, and the cause is kept for whoever
            // reports it.
            trouble_->note(e.what());
            return -1;
        }
    }

private:
    std::shared_ptr<const FatVolume> volume_;
    FatEntry entry_;
    std::shared_ptr<ReadTrouble> trouble_;
    std::uint32_t cluster_;
    std::uint64_t position_ = 0;
};

}  // namespace

FatDrive::FatDrive(std::shared_ptr<const FatVolume> volume, pc::DosPath currentDirectory,
                   std::shared_ptr<ReadTrouble> trouble)
    : volume_(std::move(volume)),
      currentDirectory_(std::move(currentDirectory)),
      trouble_(std::move(trouble))
{
}

// Collects in `spelled` the names as the directories write them, not as the caller typed them.
// After a failed lookup it may hold the parts matched so far, so use it only with a result.
std::optional<FatEntry> FatDrive::lookup(const pc::DosPath& path, pc::DosPath* spelled) const
{
    if (path.empty() || path.size() > kDeepestFolder) return std::nullopt;
    std::uint32_t folder = FatVolume::kRoot;
    if (spelled) spelled->clear();
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto entries = volume_->directory(folder);
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const FatEntry& e) { return pc::sameDosName(e.name, path[i]); });
        if (found == entries.end()) return std::nullopt;
        if (spelled) spelled->push_back(found->name);
        if (i + 1 == path.size()) return *found;
        // A file in the middle of a path leads nowhere; only the last part may be one.
        if (!found->isDirectory()) return std::nullopt;
        folder = found->firstCluster;
    }
    return std::nullopt;
}

// An empty result has two meanings, and `failed` tells them apart: false when the path is invalid
// or not there, true when the volume could not be read.
std::optional<FatEntry> FatDrive::lookupHere(std::string_view path, pc::DosPath& where, bool& failed) const
{
    failed = false;
    const auto resolved = pc::resolveDosPath(currentDirectory_, path);
    if (!resolved) return std::nullopt;
    try {
        return lookup(*resolved, &where);
    } catch (const SourceError& e) {
        trouble_->note(e.what());
        failed = true;
        return std::nullopt;
    }
}

std::optional<std::filesystem::path> FatDrive::find(std::string_view path) const
{
    pc::DosPath where;
    bool failed = false;
    const auto entry = lookupHere(path, where, failed);
    if (!entry || !entry->isOrdinaryFile()) return std::nullopt;
    return std::filesystem::path(pc::dosPathText(where));
}

pc::OpenedFile FatDrive::open(std::string_view path)
{
    pc::DosPath where;
    bool failed = false;
    const auto entry = lookupHere(path, where, failed);
    // Keeps a damaged image from looking like a missing file.
    if (!entry) return {nullptr, failed ? pc::FileError::DeviceIo : pc::FileError::NotFound};
    if (entry->isDirectory()) return {nullptr, pc::FileError::AccessDenied};
    return {std::make_unique<FatFile>(volume_, *entry, trouble_), pc::FileError::None};
}

std::vector<pc::DosPath> FatDrive::filesEndingIn(std::string_view extension) const
{
    std::vector<pc::DosPath> found;
    // Folders are known by their first cluster. The set is not cleared on the way back up, so a
    // second entry leading to a folder already walked is refused too, not just a true loop.
    std::set<std::uint32_t> visited;
    pc::DosPath path;
    // A std::function, because the lambda has to call itself by name. `path` always names the
    // entry at hand: each entry is pushed before it is looked at and popped after.
    const std::function<void(std::uint32_t)> walk = [&](std::uint32_t folder) {
        if (!visited.insert(folder).second || path.size() > kDeepestFolder)
            throw SourceError("a directory holds itself" + (path.empty() ? "" : " at \\" + pc::dosPathText(path)));
        for (const auto& entry : volume_->directory(folder)) {
            path.push_back(entry.name);
            if (entry.isDirectory()) {
                walk(entry.firstCluster);
            } else if (entry.isOrdinaryFile() && entry.name.size() >= extension.size() &&
                       pc::sameDosName(std::string_view(entry.name).substr(entry.name.size() - extension.size()),
                                       extension)) {
                found.push_back(path);
            }
            path.pop_back();
        }
    };
    walk(FatVolume::kRoot);
    return found;
}

}  // namespace host::drives
