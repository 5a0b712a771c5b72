/*
 * Opens what the user named, a folder, a document, a disk image or an archive, as a drive for the
 * PC together with the document's name and a way to list the documents. openSource finds the kind
 * and hands over to one function for each, except that archives go to the ArchiveSupport it was
 * given. Each function here wraps its drive in DocumentNames and makes one ReadTrouble for the
 * run. Errors found while opening are thrown; openSource puts the source's path before those that
 * lack it.
 */
#include "host/drives/source.h"

#include <algorithm>
#include <system_error>

#include "host/drives/byte_source.h"
#include "host/drives/document_files.h"
#include "host/drives/fat_drive.h"
#include "host/drives/partition_table.h"
#include "host/drives/printable.h"
#include "host/drives/source_error.h"
#include "pc/dos_path.h"
#include "pc/folder_drive.h"

namespace host::drives {

namespace {

constexpr std::size_t kNamesListed = 12;

// An error from the iterator ends the list quietly, so a folder that cannot be opened gives an
// empty one. An error from is_regular_file only skips that file, as increment sets ec anew.
std::vector<std::string> folderDocuments(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (endsInDoc(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void refusePartition(const SourceRequest& request)
{
    if (request.partition) throw SourceError("--partition is for a hard-disk image with a partition table");
}

OpenedSource openFolder(const std::filesystem::path& folder, const SourceRequest& request, std::string where)
{
    refusePartition(request);
    OpenedSource opened;
    opened.trouble = std::make_shared<ReadTrouble>();
    opened.where = std::move(where);
    // The folder is captured by value because the list may be asked for after this function has
    // returned.
    opened.listDocuments = [folder] { return folderDocuments(folder); };
    if (request.name.empty()) {
        opened.document = DocumentNames::kDocument;
        opened.drive = std::make_shared<DocumentNames>(std::make_shared<pc::FolderDrive>(folder),
                                                       DocumentNames::kDocument, DocumentNames::kContents);
        return opened;
    }
    // NAME stays inside the folder, as a path on a drive stays on it.
    const auto path = pc::resolveDosPath({}, request.name);
    // A NAME that is no valid path gives the same error as one that is not there.
    const auto found = path ? pc::FolderDrive(folder).find(pc::dosPathText(*path)) : std::nullopt;
    if (!found) throw NoSuchDocument(noSuchDocument(request.name, opened.where, folderDocuments(folder)));
    const auto name = found->filename().string();
    opened.document = request.name;
    // The drive is rooted at the folder that holds the document, which may lie below the one the
    // user gave.
    opened.drive = std::make_shared<DocumentNames>(std::make_shared<pc::FolderDrive>(found->parent_path()), name,
                                                   contentsNameFor(name));
    return opened;
}

OpenedSource openDocument(const std::filesystem::path& file, const SourceRequest& request)
{
    refusePartition(request);
    if (!request.name.empty()) throw SourceError("a NAME goes with a folder, a disk image or an archive");
    // A bare file name has an empty parent path, which would not open as a folder.
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const auto name = file.filename().string();
    OpenedSource opened;
    opened.trouble = std::make_shared<ReadTrouble>();
    opened.where = folder.string();
    opened.document = name;
    opened.listDocuments = [folder] { return folderDocuments(folder); };
    opened.drive =
        std::make_shared<DocumentNames>(std::make_shared<pc::FolderDrive>(folder), name, contentsNameFor(name));
    return opened;
}

OpenedSource openImage(std::shared_ptr<ByteSource> bytes, bool partitioned, const SourceRequest& request,
                       std::string where)
{
    if (partitioned) {
        // From here on the bytes are the chosen partition alone, so FatVolume finds its boot
        // sector at offset 0.
        const auto chosen = choosePartition(readPartitions(*bytes), request.partition);
        bytes = windowOf(bytes, chosen.offset, chosen.length);
    } else {
        refusePartition(request);
    }
    auto trouble = std::make_shared<ReadTrouble>();
    const auto volume = std::make_shared<FatVolume>(bytes);
    const FatDrive root(volume, {}, trouble);
    // Holds shared pointers by value, so the volume lives on for as long as the list can be asked
    // for.
    const auto listing = [volume, trouble] {
        std::vector<std::string> names;
        for (const auto& path : FatDrive(volume, {}, trouble).filesEndingIn(".DOC"))
            names.push_back(pc::dosPathText(path));
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string wanted = request.name.empty() ? DocumentNames::kDocument : request.name;
    const auto path = pc::resolveDosPath({}, wanted);
    pc::DosPath spelled;
    const auto entry = path ? root.lookup(*path, &spelled) : std::nullopt;
    // A directory of the wanted name counts as no document.
    if (!entry || entry->isDirectory()) throw NoSuchDocument(noSuchDocument(wanted, where, listing()));
    auto [folder, name] = folderAndName(spelled);
    auto contentsPath = folder;
    contentsPath.push_back(contentsNameFor(name));
    // Tries a file before the PC gets the drive, so that a broken chain or a failed open stops the
    // run here with a reason. Later the PC would only see a drive that cannot read.
    const auto check = [&](const FatEntry& file, const pc::DosPath& at) {
        volume->checkChain(file);
        const auto opened = FatDrive(volume, {}, trouble).open(pc::dosPathText(at));
        if (!opened.file) throw SourceError(pc::dosPathText(at) + " cannot be opened");
        readStart(*opened.file, *trouble);
    };
    auto documentPath = folder;
    documentPath.push_back(name);
    check(*entry, documentPath);
    // The contents file may be missing, but one that is there has to pass the same check.
    if (const auto contents = root.lookup(contentsPath); contents && !contents->isDirectory())
        check(*contents, contentsPath);

    OpenedSource opened;
    opened.trouble = trouble;
    opened.where = std::move(where);
    // The name is added only to build the document's full path. It must come off again before the
    // drive below takes the folder as its current directory.
    folder.push_back(name);
    opened.document = pc::dosPathText(folder);
    folder.pop_back();
    opened.listDocuments = listing;
    opened.drive = std::make_shared<DocumentNames>(std::make_shared<FatDrive>(volume, folder, trouble), name,
                                                   contentsNameFor(name));
    return opened;
}

}  // namespace

// Lists at most kNamesListed names and counts the rest: 15 documents give 12 names "and 3 more".
std::string noSuchDocument(const std::string& document, const std::string& where,
                           const std::vector<std::string>& documents)
{
    std::string line = "no " + printableName(document) + " in " + where;
    if (documents.empty()) return line + "; it holds no .DOC file";
    line += "; it holds ";
    for (std::size_t i = 0; i < documents.size() && i < kNamesListed; ++i)
        line += (i == 0 ? "" : ", ") + printableName(documents[i]);
    if (documents.size() > kNamesListed) line += " and " + std::to_string(documents.size() - kNamesListed) + " more";
    return line;
}

OpenedSource openSource(const SourceRequest& request, const ArchiveSupport& archives)
{
    if (request.source.empty()) {
        std::error_code ec;
        const auto here = std::filesystem::current_path(ec);
        return openFolder(".", request, ec ? std::string("the current folder") : here.string());
    }
    const auto& source = request.source;
    const std::string where = source.string();
    std::error_code ec;
    // A status that fails has a type other than directory, so a missing source goes on to
    // openFileBytes.
    const auto status = std::filesystem::status(source, ec);
    if (status.type() == std::filesystem::file_type::directory) return openFolder(source, request, where);
    try {
        auto bytes = openFileBytes(source);
        switch (kindOf(source, bytes, archives.isArchive)) {
        case SourceKind::Document: return openDocument(source, request);
        case SourceKind::FatImage: return openImage(bytes, false, request, where);
        case SourceKind::PartitionedDisk: return openImage(bytes, true, request, where);
        case SourceKind::Archive: refusePartition(request); return archives.open(bytes, request, where);
        }
    } catch (const NoSuchDocument&) {
        // This message already says where it looked, so it goes on without the prefix added below.
        throw;
    } catch (const SourceError& e) {
        const std::string reason = e.what();
        // A reason that begins with the path is passed on as it is, so that the path does not
        // appear twice.
        if (reason.starts_with(where)) throw;
        throw SourceError(where + ": " + reason);
    }
    // The four cases above return or throw, so only a kind outside them gets here.
    throw SourceError(where + ": cannot be read");
}

}  // namespace host::drives
