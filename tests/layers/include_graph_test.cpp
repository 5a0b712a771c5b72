// The program's pieces include one another in one direction only: a header
// and its source are one piece, and no piece reaches itself again through
// the pieces it includes.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

std::string pieceOf(const fs::path& relative)
{
    return relative.parent_path().string() + "/" + relative.stem().string();
}

// The file a line includes with quotes, if it is such a line.
std::optional<std::string> quotedInclude(const std::string& line)
{
    auto at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    const auto open = line.find('"', at + 7), close = line.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

Graph includeGraph(const fs::path& top, const std::vector<std::string>& folders)
{
    Graph graph;
    for (const auto& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".h" && extension != ".cpp") continue;
            const auto piece = pieceOf(fs::relative(entry.path(), top));
            auto& edges = graph[piece];
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const auto included = quotedInclude(line);
                if (!included) continue;
                const auto target = pieceOf(*included);
                if (target != piece) edges.insert(target);
            }
        }
    }
    return graph;
}

// A circle of includes, as the pieces on it; empty when there is none.
std::vector<std::string> findCircle(const Graph& graph)
{
    std::map<std::string, int> state;  // 1: on the path, 2: done
    std::vector<std::string> path, circle;
    auto visit = [&](auto&& self, const std::string& piece) -> void {
        state[piece] = 1;
        path.push_back(piece);
        if (const auto it = graph.find(piece); it != graph.end()) {
            for (const auto& next : it->second) {
                if (!circle.empty()) return;
                if (state[next] == 1) {
                    circle.assign(std::find(path.begin(), path.end(), next), path.end());
                    circle.push_back(next);
                    return;
                }
                if (state[next] == 0) self(self, next);
            }
        }
        path.pop_back();
        state[piece] = 2;
    };
    for (const auto& [piece, edges] : graph) {
        if (circle.empty() && state[piece] == 0) visit(visit, piece);
    }
    return circle;
}

TEST(IncludeGraph, NoPieceIncludesItselfAroundACircle)
{
    const auto graph = includeGraph(TAVODOC_SOURCE_DIR, {"pc", "host", "doubles", "kepdorv", "tavodoc", "app"});
    ASSERT_GT(graph.size(), 50u);
    const auto circle = findCircle(graph);
    std::string shown;
    for (const auto& piece : circle) shown += piece + " -> ";
    EXPECT_TRUE(circle.empty()) << shown;
}

TEST(IncludeGraph, FindsACircleWhereThereIsOne)
{
    const Graph graph{{"a/x", {"a/y"}}, {"a/y", {"b/z"}}, {"b/z", {"a/x"}}, {"b/w", {"a/x"}}};
    EXPECT_EQ(findCircle(graph), (std::vector<std::string>{"a/x", "a/y", "b/z", "a/x"}));
    EXPECT_TRUE(findCircle({{"a/x", {"a/y"}}, {"b/w", {"a/x", "a/y"}}}).empty());
}

}  // namespace
