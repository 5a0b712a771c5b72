#include "sample_document.h"

namespace fuzz {

std::string sampleDocument(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        const auto n = std::to_string(i);
        if (i % 3 == 0) {
            text += "\x1B[1;3" + n.substr(n.size() - 1) + ";44mRegel\x1B[0m " + n + "\r\n";
        } else {
            text += "Regel " + n + "\r\n";
        }
    }
    return text;
}

}  // namespace fuzz
