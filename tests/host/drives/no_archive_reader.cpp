/*
 * Supplies one shared archive reader whose two functions each record a test failure when called.
 */
#include "host/drives/no_archive_reader.h"

#include <gtest/gtest.h>

#include "host/drives/source_error.h"

namespace testing_drives {

const host::drives::ArchiveSupport& noArchiveReader()
{
    static const host::drives::ArchiveSupport reader{
        [](const std::shared_ptr<const host::drives::ByteSource>&) {
            ADD_FAILURE() << "the archive reader was asked whether a source is an archive";
            return false;
        },
        [](std::shared_ptr<host::drives::ByteSource>, const host::drives::SourceRequest&,
           std::string where) -> host::drives::OpenedSource {
            ADD_FAILURE() << "the archive reader was asked to open " << where;
            // ADD_FAILURE only records the failure and goes on, so the throw is what leaves a
            // function that has no source to return.
            throw host::drives::SourceError("no archive reader");
        },
    };
    return reader;
}

}  // namespace testing_drives
