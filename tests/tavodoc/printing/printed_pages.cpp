#include "tavodoc/printing/printed_pages.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace testing_printing {

bool goesOnUntil(testing_pc::ViewerSession& v, const std::function<bool()>& shows)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!shows()) {
        if (v.ended() || std::chrono::steady_clock::now() >= end) return false;
        v.wait(0);
    }
    return true;
}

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

bool showsWithin(testing_pc::ViewerSession& v, int row, int column, std::string_view text)
{
    return goesOnUntil(v, [&] { return v.text(row, column, static_cast<int>(text.size())) == text; });
}

bool showsWithin(testing_pc::ViewerSession& v, std::string_view text)
{
    return goesOnUntil(v, [&] {
        for (int row = 1; row <= v.machine().video().rows(); ++row) {
            if (v.text(row, 1, 80).find(text) != std::string::npos) return true;
        }
        return false;
    });
}

}  // namespace testing_printing
