/*
 * Feeds a ByteSource to libarchive through read, skip and seek callbacks that share position_, the
 * offset of the next byte to hand over. The constructor registers formats and filters, sets
 * options and callbacks, and then opens the archive, in that order. After that, next() moves to a
 * member and read() takes that member's data. There is no way back to an earlier member, so a
 * caller who wants one makes a new reader. Failures to open or to read a header are thrown, while
 * read() reports them by its result.
 */
#include "host/archives/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>

#include "host/drives/printable.h"
#include "host/drives/source_error.h"

namespace host::drives {

namespace {
// The most that one read callback hands to libarchive.
constexpr std::size_t kReadBlock = 64 * 1024;
}  // namespace

ArchiveReader::ArchiveReader(std::shared_ptr<const ByteSource> bytes)
    : bytes_(std::move(bytes)),
      archive_(archive_read_new()),
      buffer_(kReadBlock)
{
    if (!archive_) throw SourceError("out of memory");
    // Formats that libarchive reads by itself, from the archive's bytes
    // alone (mtree names files beside the archive, raw takes anything).
    for (auto support :
         {archive_read_support_format_7zip, archive_read_support_format_ar, archive_read_support_format_cab,
          archive_read_support_format_cpio, archive_read_support_format_iso9660, archive_read_support_format_lha,
          archive_read_support_format_rar, archive_read_support_format_rar5, archive_read_support_format_tar,
          archive_read_support_format_xar, archive_read_support_format_zip_seekable}) {
        support(archive_);
    }
    // Filters undo a compression around the whole archive, so a gzipped tar passes through the
    // gzip filter before the tar format sees it.
    for (auto support :
         {archive_read_support_filter_gzip, archive_read_support_filter_bzip2, archive_read_support_filter_xz,
          archive_read_support_filter_lzma, archive_read_support_filter_lzip, archive_read_support_filter_zstd,
          archive_read_support_filter_lz4, archive_read_support_filter_compress}) {
        support(archive_);
    }
    // A CD as DOS reads it through MSCDEX: the ISO 9660 names.
    archive_read_set_options(archive_, "iso9660:!joliet,iso9660:!rockridge");
    // libarchive keeps this pointer for its callbacks, so the object must stay at its address; the
    // deleted copy operations see to that.
    archive_read_set_callback_data(archive_, this);
    // The lambdas convert between libarchive's integer types and the long long of the static
    // methods, which keeps its types out of the header.
    archive_read_set_read_callback(archive_, [](archive* a, void* self, const void** buffer) -> la_ssize_t {
        return static_cast<la_ssize_t>(readCallback(a, self, buffer));
    });
    archive_read_set_skip_callback(archive_, [](archive* a, void* self, la_int64_t request) -> la_int64_t {
        return skipCallback(a, self, request);
    });
    // Formats such as ZIP and 7-Zip keep an index at the end, which libarchive reaches by seeking.
    archive_read_set_seek_callback(archive_, [](archive* a, void* self, la_int64_t offset, int whence) -> la_int64_t {
        return seekCallback(a, self, offset, whence);
    });
    if (archive_read_open1(archive_) != ARCHIVE_OK) {
        // The text belongs to the archive object and must be copied before that is freed. The
        // destructor does not run when a constructor throws, hence the free by hand.
        const auto reason = error();
        archive_read_free(archive_);
        throw SourceError(reason);
    }
}

ArchiveReader::~ArchiveReader() { archive_read_free(archive_); }

// A count of 0 tells libarchive that the bytes have ended, and -1 that reading failed.
long long ArchiveReader::readCallback(archive* a, void* self, const void** buffer)
{
    auto& reader = *static_cast<ArchiveReader*>(self);
    const auto size = reader.bytes_->size();
    // The inner min keeps the unsigned subtraction from wrapping. With 100,000 bytes and position
    // 65,536, the count is 34,464; at the end it is 0.
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>(reader.buffer_.size(), size - std::min(size, reader.position_)));
    if (count > 0 && !reader.bytes_->readAt(reader.position_, reader.buffer_.data(), count)) {
        archive_set_error(a, EIO, "the host cannot read the archive");
        return -1;
    }
    reader.position_ += count;
    *buffer = reader.buffer_.data();
    return static_cast<long long>(count);
}

// Returns how far it really moved: a request for 500 with 200 bytes left skips 200, and a negative
// request skips nothing.
long long ArchiveReader::skipCallback(archive*, void* self, long long request)
{
    auto& reader = *static_cast<ArchiveReader*>(self);
    const auto size = reader.bytes_->size();
    const auto skipped = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(0LL, request)),
                                                 size - std::min(size, reader.position_));
    reader.position_ += skipped;
    return static_cast<long long>(skipped);
}

// SEEK_SET uses the offset as it is. In 1,000 bytes, SEEK_END with -22 lands on 978; a target past
// the end stops at 1,000, and one before the start is an error.
long long ArchiveReader::seekCallback(archive*, void* self, long long offset, int whence)
{
    auto& reader = *static_cast<ArchiveReader*>(self);
    const auto size = static_cast<long long>(reader.bytes_->size());
    long long target = offset;
    if (whence == SEEK_CUR) target += static_cast<long long>(reader.position_);
    if (whence == SEEK_END) target += size;
    if (target < 0) return ARCHIVE_FATAL;
    reader.position_ = static_cast<std::uint64_t>(std::min(target, size));
    return static_cast<long long>(reader.position_);
}

bool ArchiveReader::next(MemberHeader& header)
{
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(archive_, &entry);
    if (result == ARCHIVE_EOF) return false;
    // libarchive's codes fall as they get worse. A warning still comes with a usable entry, so it
    // passes; anything below it throws.
    if (result < ARCHIVE_WARN) throw SourceError(error());
    const char* path = archive_entry_pathname(entry);
    // libarchive may give no name, for example when it cannot convert it; the member then has an
    // empty path.
    header.path = path ? path : "";
    const auto type = archive_entry_filetype(entry);
    // Links and other special entries leave both flags false.
    header.directory = type == AE_IFDIR;
    header.regular = type == AE_IFREG;
    header.encrypted = archive_entry_is_encrypted(entry) != 0;
    header.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    return true;
}

std::ptrdiff_t ArchiveReader::read(char* buffer, std::size_t size)
{
    const auto got = archive_read_data(archive_, buffer, size);
    // Every negative code becomes -1, warnings included, so callers need a single test.
    return got < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
}

std::string ArchiveReader::error() const
{
    const char* reason = archive_error_string(archive_);
    // The reason may quote names from the archive, so it goes through printableName like they do.
    return printableName(reason ? reason : "the archive cannot be read");
}

// The format code is 0 until libarchive has settled on a format, which happens as it reads the
// first header.
bool ArchiveReader::recognised() const { return archive_format(archive_) != 0; }

std::string ArchiveReader::formatName() const
{
    const char* name = archive_format_name(archive_);
    return name ? name : "";
}

}  // namespace host::drives
