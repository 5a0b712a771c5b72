#pragma once
// The #include directives of a source file, as they are written.

#include <istream>
#include <string>
#include <vector>

namespace testing_layers {

struct Include {
    enum class Form { Quoted, Angled, Other };
    int line = 0;  // counted from 1
    Form form = Form::Other;
    // Between the quotes or the angle brackets; for any other form, the
    // whole operand, as a macro name would stand.
    std::string header;
};

std::vector<Include> includesOf(std::istream& source);

// The header as the directive names it: "a/b.h", <c.h> or the bare operand.
std::string written(const Include& include);

}  // namespace testing_layers
