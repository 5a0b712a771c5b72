#include "layers/include_lines.h"

#include <sstream>
#include <tuple>

#include <gtest/gtest.h>

namespace testing_layers {

bool operator==(const Include& a, const Include& b)
{
    return std::tie(a.line, a.form, a.header) == std::tie(b.line, b.form, b.header);
}

void PrintTo(const Include& include, std::ostream* out) { *out << include.line << ": " << written(include); }

}  // namespace testing_layers

namespace {

using namespace testing_layers;
using Form = Include::Form;

TEST(IncludeLines, ReadEveryWayADirectiveIsWrittenAndNothingElse)
{
    std::istringstream source(R"(#pragma once
#include <vector>
  #  include "pc/runtime.h"  // the runtime
#include"host/frame/frame.h"
#include_next <stdio.h>
#include FONT_HEADER // chosen by the build
#include <unterminated
#included <vector>
#define INCLUDE <vector>
// #include <vector>
)");
    const std::vector<Include> expected{
        {2, Form::Angled, "vector"},  {3, Form::Quoted, "pc/runtime.h"}, {4, Form::Quoted, "host/frame/frame.h"},
        {5, Form::Angled, "stdio.h"}, {6, Form::Other, "FONT_HEADER"},   {7, Form::Other, "<unterminated"},
    };
    EXPECT_EQ(includesOf(source), expected);
}

}  // namespace
