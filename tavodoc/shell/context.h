#pragma once
// The viewer's shared state, reached with the PC through one context that
// every procedure takes by reference.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kepdorv/kit.h"
#include "tavodoc/shell/constants.h"

namespace tavodoc {

struct Context : kepdorv::Kit {
    explicit Context(pc::Runtime& runtime)
        : Kit(runtime)
    {
    }

    std::string TEKST;
    std::string TITEL;
    // The line store: line n of the document is element n.
    std::vector<std::string> REGEL;
    Integer LENGTE = 0;
    Integer EERSTEREGEL = 0;
    Integer REGELS = 0;
    Integer GELUID = kepdorv::NO;
    // The key string INGEDRUKTETOETS returned last.
    std::string LASTKEY;
    // The line-input field's text, and whether it changed since the last Enter.
    std::string INVOER;
    Integer EDITED = kepdorv::NO;
    // The Print-Screen vector as it was before the viewer took it over.
    std::uint16_t INT5SEG = 0;
    std::uint16_t INT5PTR = 0;
    // Where the viewer's own Print-Screen routine lives, once installed.
    std::optional<pc::FarPointer> int5Routine;
    // Print-Screen prints nothing before the document has been read, nor
    // while a print job runs, whatever help screens opened meanwhile.
    bool loaded = false;
    bool printing = false;
};

}  // namespace tavodoc
