/*
 * Turns the options into a source request before the run, and what became of the drive into an
 * exit status after it. openDrive hands kArchives along with the request, so the archive module is
 * reached through its two functions. statusAfterRun later reads the same OpenedSource, first its
 * trouble and then the document's outcome.
 */
#include "app/drive_opening.h"

#include "app/module_loader.h"

namespace app {

namespace {

constexpr const char* kHint = "name the document, or the folder, disk image or archive that holds it: "
                              "tavodoc SOURCE [NAME] (see tavodoc --help)";

// The archive reader's module, as host/archives/archives_module.cpp
// defines it.
using ArchiveSupportEntry = const host::drives::ArchiveSupport* (*)();

const host::drives::ArchiveSupport& archiveModule()
{
    void* entry = nullptr;
    try {
        entry = moduleEntry("archives", "tavodoc_archive_support", "an archive or CD image");
    } catch (const ModuleMissing& e) {
        // main catches SourceError from openDrive, so a module that cannot be opened ends the run
        // with status 2, like a bad source.
        throw host::drives::SourceError(e.what());
    }
    // The entry is looked up again on each call, but the loader keeps the module open after the
    // first.
    return *reinterpret_cast<ArchiveSupportEntry>(entry)();
}

// Opens the module only for a source that is, or may be, an archive.
const host::drives::ArchiveSupport kArchives{
    [](const std::shared_ptr<const host::drives::ByteSource>& bytes) { return archiveModule().isArchive(bytes); },
    [](std::shared_ptr<host::drives::ByteSource> bytes, const host::drives::SourceRequest& request, std::string where) {
        return archiveModule().open(std::move(bytes), request, std::move(where));
    },
};

}  // namespace

host::drives::OpenedSource openDrive(const Options& options)
{
    host::drives::SourceRequest request;
    if (options.driveGiven) {
        // --drive must name a folder, while a SOURCE may also be a file, so only the former is
        // checked here.
        if (const auto problem = driveProblem(options.drive)) throw host::drives::SourceError(*problem);
        request.source = options.drive;
    } else {
        request.source = options.source;
    }
    request.name = options.name;
    request.partition = options.partition;
    return host::drives::openSource(request, kArchives);
}

int statusAfterRun(const host::drives::OpenedSource& drive, int status, TextOut& err)
{
    // A failure status from the run itself is kept, with no line added.
    if (status != 0) return status;
    // Asked before the outcome, so a source that failed gives 2 even if the document also counts
    // as missing.
    if (const auto& trouble = drive.trouble->first()) {
        err << "tavodoc: " << drive.where << ": " << *trouble << '\n';
        return 2;
    }
    switch (drive.drive->outcome()) {
    case host::drives::DocumentOutcome::Missing: {
        std::vector<std::string> documents;
        try {
            documents = drive.listDocuments();
        } catch (const host::drives::SourceError&) {
            // The line says what was missing all the same.
        }
        err << "tavodoc: " << host::drives::noSuchDocument(drive.document, drive.where, documents) << "; " << kHint
            << '\n';
        return 1;
    }
    case host::drives::DocumentOutcome::CannotOpen:
        err << "tavodoc: " << drive.document << " in " << drive.where << " cannot be opened; " << kHint << '\n';
        return 1;
    case host::drives::DocumentOutcome::NotLookedFor:
    case host::drives::DocumentOutcome::Found: return status;
    }
    return status;
}

}  // namespace app
