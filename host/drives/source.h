#pragma once
// The PC's drive made of what the reader names: a folder, a document of any
// name, a FAT disk image, a CD image or an archive, with the document in it
// seen by the PC as TAVO.DOC.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/drives/byte_source.h"
#include "host/drives/document_names.h"
#include "host/drives/read_trouble.h"
#include "host/drives/source_kind.h"

namespace host::drives {

struct SourceRequest {
    // Empty: the folder the program was started in.
    std::filesystem::path source;
    // The document inside, as a DOS path; empty: TAVO.DOC.
    std::string name;
    // The partition of a hard-disk image, counted as Linux does.
    std::optional<int> partition;
};

struct OpenedSource {
    std::shared_ptr<DocumentNames> drive;
    std::shared_ptr<ReadTrouble> trouble;
    // How messages name the source and the document in it.
    std::string where;
    std::string document;
    // The .DOC files the source holds.
    std::function<std::vector<std::string>()> listDocuments;
};

// "no TAVO.DOC in kep12.img; it holds SPEL\SPEL.DOC, TAVO.DOC"
std::string noSuchDocument(const std::string& document, const std::string& where,
                           const std::vector<std::string>& documents);

// What reads archives and CD images, apart from the rest so that a program
// may load the library behind it only for a source that is one.
struct ArchiveSupport {
    ArchiveTest isArchive;
    // The drive of an archive, made and checked as openSource makes the
    // others; `where` names it. Throws SourceError.
    std::function<OpenedSource(std::shared_ptr<ByteSource> bytes, const SourceRequest& request, std::string where)>
        open;
};

// Throws SourceError with a line that names the source: one that cannot be
// read, holds no such document (listing the .DOC files it holds), or whose
// document cannot be read at all. Only an archive or CD image, or bytes
// that may be one, are shown to `archives`.
OpenedSource openSource(const SourceRequest& request, const ArchiveSupport& archives);

}  // namespace host::drives
