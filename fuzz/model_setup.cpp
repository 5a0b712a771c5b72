#include "model_setup.h"

#include <algorithm>

#include "dos_text.h"

namespace fuzz {

namespace {

constexpr std::size_t kContentsLines = 18, kContentsWidth = 73;

// 50 on a VGA or MCGA in a colour mode, 43 on an EGA and on a VGA started
// in the monochrome mode, 25 on the others.
int mostRows(pc::Adapter adapter)
{
    switch (adapter) {
    case pc::Adapter::Vga:
    case pc::Adapter::Mcga: return 50;
    case pc::Adapter::Ega:
    case pc::Adapter::EgaMono:
    case pc::Adapter::VgaMono: return 43;
    default: return 25;
    }
}

}  // namespace

ModelSetup modelSetup(const std::string& document, const std::optional<std::string>& contents, pc::Adapter adapter,
                      bool mouse)
{
    ModelSetup setup;
    const auto read = dosTextLines(document);
    setup.store = expectedStore(read);
    setup.linesRead = std::min(static_cast<int>(read.size()), kMostLines);
    if (contents) {
        auto lines = dosTextLines(*contents);
        if (lines.size() > kContentsLines) lines.resize(kContentsLines);
        for (auto& line : lines) line.resize(std::min(line.size(), kContentsWidth));
        setup.contents = std::move(lines);
    }
    setup.mostRows = mostRows(adapter);
    setup.mouse = mouse;
    return setup;
}

}  // namespace fuzz
