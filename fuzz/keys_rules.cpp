#include "keys_rules.h"

#include "check.h"
#include "host/frame/cp437.h"

namespace fuzz {

void checkKey(const pc::BiosKey& key) { require(key.ascii != 0 || key.scan != 0, "a key the PC gets is not empty"); }

void checkTypedCharacter(char32_t character, const std::optional<pc::BiosKey>& key)
{
    if (character >= 0x20 && character < 0x7f) {
        require(key.has_value(), "a printable ASCII character is typed");
        require(key->ascii == character, "a printable ASCII character is its own code");
        require(key->scan != 0, "a printable ASCII character comes with its key's scan code");
        return;
    }
    if (character < 0x80 || !key) return;
    checkKey(*key);
    require(host::cp437ToUnicode(key->ascii) == character, "the code page 437 code shows the character typed");
}

}  // namespace fuzz
