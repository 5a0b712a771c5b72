#include "drive_checks.h"

#include <algorithm>
#include <vector>

#include "check.h"

namespace fuzz {

void checkRefusal(std::string_view message)
{
    require(!message.empty(), "a refusal says why");
    for (const char c : message) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) fail("a refusal is one line of printable text", message);
    }
}

std::string readThrough(pc::DriveFile& file, std::size_t limit, std::uint64_t pieces, bool& failed)
{
    std::string bytes;
    std::vector<char> buffer(64 * 1024);
    failed = false;
    for (int turn = 0; bytes.size() < limit; ++turn) {
        const std::size_t piece = 1 + ((pieces >> (4 * (turn % 16))) & 0xF) * 4096;
        const std::size_t want = std::min<std::size_t>({piece, buffer.size(), limit - bytes.size()});
        const auto got = file.read(buffer.data(), want);
        if (got < 0) {
            failed = true;
            break;
        }
        require(static_cast<std::size_t>(got) <= want, "a read gives no more than was asked for");
        if (got == 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace fuzz
