/*
 * Decides whether bytes are an archive and builds the PC's drive around one document in it.
 * openArchive() indexes the members, finds the wanted document, tries the start of it and of its
 * contents file, and then makes the document's folder current. The drive, the listing and the
 * trouble record are shared with the result, so they outlive the call.
 */
#include "host/archives/archive_source.h"

#include <algorithm>

#include "host/archives/archive_drive.h"
#include "host/archives/archive_reader.h"
#include "host/drives/document_files.h"
#include "host/drives/source_error.h"

namespace host::drives {

bool isArchive(const std::shared_ptr<const ByteSource>& bytes)
{
    try {
        ArchiveReader reader(bytes);
        MemberHeader header;
        // The inner catch still has a reader to ask for the format; the outer one handles a reader
        // that could not even be opened. An archive without members counts too, as next()
        // returning false is no error.
        try {
            reader.next(header);
            return true;
        } catch (const SourceError&) {
            return reader.recognised();
        }
    } catch (const SourceError&) {
        return false;
    }
}

OpenedSource openArchive(std::shared_ptr<ByteSource> bytes, const SourceRequest& request, std::string where)
{
    auto trouble = std::make_shared<ReadTrouble>();
    auto drive = std::make_shared<ArchiveDrive>(bytes, trouble);
    // Holds the drive by shared_ptr, since the listing may be asked for after this function has
    // returned. back() is valid because the drive indexes no empty path.
    const auto listing = [drive] {
        std::vector<std::string> names;
        for (const auto& m : drive->members()) {
            if (m.header.regular && endsInDoc(m.path.back())) names.push_back(pc::dosPathText(m.path));
        }
        std::sort(names.begin(), names.end());
        // unique removes only neighbours, so the names must be sorted first.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    };
    const std::string wanted = request.name.empty() ? DocumentNames::kDocument : request.name;
    const auto path = pc::resolveDosPath({}, wanted);
    const auto member = path ? drive->lookup(*path) : std::nullopt;
    if (!member || !member->header.regular) throw NoSuchDocument(noSuchDocument(wanted, where, listing()));
    // The start of each file is read now, so that a method the library
    // cannot decode shows before the PC starts.
    const auto check = [&](const ArchiveMember& m) { readStart(*drive->openMember(m), *trouble); };
    check(*member);
    auto [folder, name] = folderAndName(member->path);
    auto contentsPath = folder;
    contentsPath.push_back(contentsNameFor(name));
    // A document without a contents file is fine; one that exists must be readable.
    if (const auto contents = drive->lookup(contentsPath); contents && contents->header.regular) check(*contents);
    // From here on, a bare file name is looked up in the document's folder.
    drive->changeDirectory(folder);

    OpenedSource opened;
    opened.trouble = trouble;
    // Moved only now, because the error above still needs it.
    opened.where = std::move(where);
    opened.document = pc::dosPathText(member->path);
    opened.listDocuments = listing;
    opened.drive = std::make_shared<DocumentNames>(drive, name, contentsNameFor(name));
    return opened;
}

const ArchiveSupport& archiveSupport()
{
    static const ArchiveSupport support{isArchive, openArchive};
    return support;
}

}  // namespace host::drives
