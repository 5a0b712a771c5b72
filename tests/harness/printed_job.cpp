#include "harness/printed_job.h"

#include <cstdio>

namespace testing_pc {

std::string footer(int page)
{
    char number[12];
    std::snprintf(number, sizeof number, "%2d", page);
    std::string line = "Uitleg voor het spel TAVO";
    line += std::string(35 - 25 - 2, ' ') + "  Pagina " + number + "  ";
    line += std::string(62 - static_cast<int>(line.size()), ' ') + "KEP Dorvelint 11 ";
    return line;
}

std::string expectedJob(int count, int documentLines)
{
    std::string out;
    int page = 0;
    for (int i = 1; i <= count; ++i) {
        out += (i <= documentLines ? "Regel " + std::to_string(i) : std::string()) + "\r\n";
        if (i % 64 == 0) out += "\r\n" + footer(++page) + "\r\f";
    }
    if (count % 64 != 0) {
        for (int i = count % 64; i < 64; ++i) out += "\r\n";
        out += "\r\n" + footer(++page) + "\r\f";
    }
    return out;
}

}  // namespace testing_pc
