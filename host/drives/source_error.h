#pragma once
// A source the PC's drive cannot be made of, or that turned out unreadable:
// a one-line reason for the reader.

#include <stdexcept>
#include <string>

namespace host::drives {

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The source is there, the document named is not.
class NoSuchDocument : public SourceError {
public:
    using SourceError::SourceError;
};

}  // namespace host::drives
