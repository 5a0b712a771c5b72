#include "sample_document.h"

namespace fuzz {

namespace {

std::string line(int i)
{
    const auto n = std::to_string(i);
    if (i % 17 == 0) return "\x1B[44mRegel " + n + " loopt door " + std::string(70, '=') + "\x1B[0m einde";
    if (i % 13 == 0) return "Regel " + n + " open \x1B[1;31 zonder eind";
    if (i % 11 == 0) return "Regel " + n + " \x1B pijl \x1B[5;34mblauw";
    if (i % 7 == 0) return "Regel " + n + ": om \x1B[mmeer\x1B[7m\x1B[1;32m te\x1B[0m zien";
    if (i % 3 == 0) return "\x1B[1;3" + n.substr(n.size() - 1) + ";44mRegel\x1B[0m " + n;
    return "Regel " + n;
}

}  // namespace

std::string sampleDocument(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i) text += line(i) + "\r\n";
    return text;
}

}  // namespace fuzz
