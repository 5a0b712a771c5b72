#pragma once
// Disk images and archives made for a test by the real tools: mkfs.fat and
// mtools, sfdisk, zip, bsdtar, xorriso, gcab; and LHA archives written
// here, as Debian packages no LHA archiver but one in Java.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pc/drive.h"

namespace testing_drives {

struct DosFile {
    std::string path;  // "SPEL/SPEL.DOC"
    std::string bytes;
};

// Runs a shell command; throws std::runtime_error with its output when it fails.
void run(const std::string& command);
std::string shellQuoted(const std::filesystem::path& path);
std::string slurp(const std::filesystem::path& path);
// A file of the drive as the PC's DOS reads it, line by line, or what went
// wrong: "(not opened)", "(read error)".
std::vector<std::string> readAll(pc::Drive& drive, std::string_view name);
void patch(const std::filesystem::path& file, std::uint64_t offset, const std::string& bytes);

// A FAT volume of `kilobytes` by mkfs.fat with `options`, the files copied
// in with mtools, folders made as needed.
void makeFatImage(const std::filesystem::path& image, int kilobytes, const std::vector<DosFile>& files,
                  const std::string& options = "");
// Copies the files into the FAT volume at `offset` of a disk image.
void copyInto(const std::filesystem::path& image, std::uint64_t offset, const std::vector<DosFile>& files);
// The files written to `folder`, then packed there by `command`, run in
// that folder with the files' paths after it, or with "." when `paths` is
// false (mkisofs puts the files it is given in the root).
void packWith(const std::filesystem::path& folder, const std::string& command, const std::vector<DosFile>& files,
              bool paths = true);
// An LHA archive of stored (-lh0-) members with level-0 headers, as the
// DOS LHA wrote them, "\" in their paths.
std::string lhaArchive(const std::vector<DosFile>& files);

// The byte offset of the 32-byte directory entry with this 11-byte name in
// the `bytes` of a directory; throws when there is none.
std::uint64_t entryOffset(const std::string& image, std::uint64_t directory, std::uint64_t length,
                          const std::string& name11);

}  // namespace testing_drives
