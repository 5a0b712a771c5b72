/*
 * Swaps control bytes for "?" one for one; bytes from 80h up stay.
 */
#include "host/drives/printable.h"

namespace host::drives {

std::string printableName(std::string_view name)
{
    std::string shown(name);
    for (auto& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return shown;
}

}  // namespace host::drives
