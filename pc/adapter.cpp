#include "pc/adapter.h"

#include <array>
#include <utility>

namespace pc {

namespace {
constexpr std::array<std::pair<std::string_view, Adapter>, 8> kNames{{
    {"mda", Adapter::Mda},
    {"hercules", Adapter::Hercules},
    {"cga", Adapter::Cga},
    {"ega", Adapter::Ega},
    {"ega-mono", Adapter::EgaMono},
    {"vga", Adapter::Vga},
    {"vga-mono", Adapter::VgaMono},
    {"mcga", Adapter::Mcga},
}};
}  // namespace

std::optional<Adapter> adapterFromName(std::string_view name)
{
    for (const auto& [text, adapter] : kNames) {
        if (text == name) return adapter;
    }
    return std::nullopt;
}

std::string_view adapterName(Adapter adapter)
{
    for (const auto& [text, a] : kNames) {
        if (a == adapter) return text;
    }
    return "?";
}

bool startsMonochrome(Adapter a)
{
    return a == Adapter::Mda || a == Adapter::Hercules || a == Adapter::EgaMono || a == Adapter::VgaMono;
}

bool hasEgaBios(Adapter a) { return a == Adapter::Ega || a == Adapter::EgaMono || isVga(a); }

bool hasDisplayCombination(Adapter a) { return isVga(a) || a == Adapter::Mcga; }

bool isVga(Adapter a) { return a == Adapter::Vga || a == Adapter::VgaMono; }

bool hasDac(Adapter a) { return hasDisplayCombination(a); }

}  // namespace pc
