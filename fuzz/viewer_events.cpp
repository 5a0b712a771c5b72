#include "viewer_events.h"

#include <iterator>

#include "pc/bios_keys.h"

namespace fuzz {

namespace {

namespace keys = pc::keys;

// Every command key in both cases, the answers, and keys that mean nothing.
constexpr pc::BiosKey kKeys[] = {
    keys::Esc,   keys::Enter, keys::Backspace, keys::Space, keys::Tab,   keys::Up,    keys::Down,  keys::PgUp,
    keys::PgDn,  keys::Home,  keys::End,       keys::Left,  keys::Right, keys::F1,    {0, 0x3C},   keys::Del,
    {'I', 0x17}, {'i', 0x17}, {'P', 0x19},     {'p', 0x19}, {'Z', 0x2C}, {'z', 0x2C}, {'G', 0x22}, {'g', 0x22},
    {'R', 0x13}, {'r', 0x13}, {'J', 0x24},     {'j', 0x24}, {'N', 0x31}, {'n', 0x31}, {'x', 0x2D}, {'e', 0x12},
    {'l', 0x26}, {'1', 0x02}, {'~', 0x29},     {0x82, 0},   {19, 0x1F},  {17, 0x10},  {0, 0x2D},
};

int codeOf(pc::BiosKey key) { return key.extended() ? -key.scan : key.ascii; }

}  // namespace

bool ReaderEvent::keepsTheView() const
{
    switch (kind) {
    case Kind::Key: {
        // Enter and the cursor keys move, Z searches and repaints, R
        // switches the rows, J answers the question to leave.
        switch (codeOf(key)) {
        case 13:
        case 'Z':
        case 'z':
        case 'R':
        case 'r':
        case 'J':
        case 'j':
        case -71:
        case -72:
        case -73:
        case -79:
        case -80:
        case -81: return false;
        default: return true;
        }
    }
    case Kind::Motion: return down == 0;
    case Kind::Click:
    case Kind::PrintScreen:
    case Kind::Pause: return true;
    }
    return true;
}

bool ReaderEvent::mayPrint() const
{
    return kind == Kind::PrintScreen || (kind == Kind::Key && (key.ascii == 'P' || key.ascii == 'p'));
}

std::optional<ReaderEvent> ReaderEvents::next()
{
    if (at_ >= bytes_.size()) return std::nullopt;
    const auto b = byte();
    ReaderEvent event;
    switch (b >> 5) {
    case 0:
    case 1:
    case 2:
        event.kind = ReaderEvent::Kind::Key;
        event.key = kKeys[b % std::size(kKeys)];
        break;
    case 3:
        event.kind = ReaderEvent::Kind::Key;
        event.key = {byte(), byte()};
        break;
    case 4:
        event.kind = ReaderEvent::Kind::Motion;
        event.right = static_cast<std::int8_t>(byte());
        event.down = static_cast<std::int8_t>(byte());
        break;
    case 5:
        event.kind = ReaderEvent::Kind::Click;
        event.buttons = static_cast<std::uint16_t>(1 + b % 3);
        event.holdWaits = b % 32 / 3;
        break;
    case 6: event.kind = ReaderEvent::Kind::PrintScreen; break;
    default:
        event.kind = ReaderEvent::Kind::Pause;
        event.pauseMicros = (b % 32 + 1) * 250000LL;
        break;
    }
    return event;
}

}  // namespace fuzz
