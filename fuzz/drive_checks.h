#pragma once
// Rules every reader of the PC's drive keeps, whatever bytes it is given:
// a refusal is one printable line, and a file reads to its end or to an
// error, never past what it may hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/drive.h"

namespace fuzz {

// The refusal's text is a line a reader can be shown.
void checkRefusal(std::string_view message);
// Reads a file in pieces of the sizes `pieces` gives, in turn, up to
// `limit` bytes; `failed` tells whether the drive could not read on.
std::string readThrough(pc::DriveFile& file, std::size_t limit, std::uint64_t pieces, bool& failed);

}  // namespace fuzz
