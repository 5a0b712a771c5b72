#include "layers/include_lines.h"

#include <optional>
#include <string_view>

namespace testing_layers {

namespace {

constexpr std::string_view blanks = " \t";

std::string_view skipBlanks(std::string_view text)
{
    const auto at = text.find_first_not_of(blanks);
    return at == std::string_view::npos ? std::string_view{} : text.substr(at);
}

// The operand of an include directive, if the line is one. The GNU
// #include_next finds a header the same way, so it is held to the same rules.
std::optional<std::string_view> includeOperand(std::string_view line)
{
    line = skipBlanks(line);
    if (!line.starts_with('#')) return std::nullopt;
    line = skipBlanks(line.substr(1));
    for (const std::string_view directive : {"include_next", "include"}) {
        if (!line.starts_with(directive)) continue;
        const auto rest = line.substr(directive.size());
        if (!rest.empty() && rest.front() != '<' && rest.front() != '"' && blanks.find(rest.front()) == rest.npos) {
            return std::nullopt;
        }
        return skipBlanks(rest);
    }
    return std::nullopt;
}

Include parse(int number, std::string_view operand)
{
    const char open = operand.empty() ? '\0' : operand.front();
    const char close = open == '<' ? '>' : open == '"' ? '"' : '\0';
    if (close != '\0') {
        if (const auto end = operand.find(close, 1); end != operand.npos) {
            return {number, open == '<' ? Include::Form::Angled : Include::Form::Quoted,
                    std::string(operand.substr(1, end - 1))};
        }
    }
    const auto comment = operand.find("//");
    operand = operand.substr(0, comment);
    operand = operand.substr(0, operand.find_last_not_of(blanks) + 1);
    return {number, Include::Form::Other, std::string(operand)};
}

}  // namespace

std::vector<Include> includesOf(std::istream& source)
{
    std::vector<Include> includes;
    int number = 0;
    for (std::string line; std::getline(source, line);) {
        ++number;
        if (const auto operand = includeOperand(line)) includes.push_back(parse(number, *operand));
    }
    return includes;
}

std::string written(const Include& include)
{
    switch (include.form) {
    case Include::Form::Quoted: return '"' + include.header + '"';
    case Include::Form::Angled: return '<' + include.header + '>';
    case Include::Form::Other: break;
    }
    return include.header;
}

}  // namespace testing_layers
