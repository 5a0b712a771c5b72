#include "key_strings.h"

#include <cstdlib>

namespace fuzz {

namespace {

constexpr int kThreshold = 6;

std::string extended(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

}  // namespace

std::string keyString(pc::BiosKey key)
{
    if (key.extended()) return extended(key.scan);
    return std::string(1, static_cast<char>(key.ascii));
}

int keyCode(const std::string& keyString)
{
    if (keyString.size() == 1) return static_cast<unsigned char>(keyString[0]);
    return -static_cast<unsigned char>(keyString[1]);
}

std::string mouseStep(int horizontal, int vertical)
{
    const int h = std::abs(horizontal) < kThreshold ? 0 : horizontal;
    const int v = std::abs(vertical) < kThreshold ? 0 : vertical;
    if (std::abs(h) > std::abs(v)) return extended(h > 0 ? 'M' : 'K');
    if (std::abs(v) > std::abs(h)) return extended(v > 0 ? 'P' : 'H');
    return {};
}

}  // namespace fuzz
