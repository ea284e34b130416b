// No header of ours includes itself through others. A cycle makes what a header means depend on
// which of its members was included first, and it hides missing includes; forward declarations
// (a Ref<T>, a pointer or a reference needs no definition) break one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using IncludeGraph = std::map<std::string, std::vector<std::string>>;

// The include path is the repository root; a few test headers are included beside their source.
std::string Resolve(const fs::path& root, const fs::path& includer, const std::string& name) {
    if (fs::is_regular_file(root / name))
        return fs::path(name).lexically_normal().generic_string();
    const fs::path beside = includer.parent_path() / name;
    if (fs::is_regular_file(root / beside))
        return beside.lexically_normal().generic_string();
    return {};  // a system or generated header
}

IncludeGraph HeadersOf(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    IncludeGraph graph;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || name == "build")) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".h")
            continue;
        const fs::path relative = fs::relative(it->path(), root);
        std::vector<std::string>& includes = graph[relative.generic_string()];
        std::ifstream in(it->path());
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, match, include)) {
                if (std::string target = Resolve(root, relative, match[1]); !target.empty())
                    includes.push_back(target);
            }
        }
    }
    return graph;
}

// The first cycle found, as the headers along it (the first one repeated at the end); empty when
// there is none.
std::vector<std::string> FindCycle(const IncludeGraph& graph) {
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    const auto visit = [&](const auto& self, const std::string& header) -> bool {
        marks[header] = Mark::OnPath;
        path.push_back(header);
        if (auto found = graph.find(header); found != graph.end()) {
            for (const std::string& next : found->second) {
                const Mark mark = marks[next];
                if (mark == Mark::OnPath) {
                    cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (mark == Mark::Unseen && self(self, next))
                    return true;
            }
        }
        path.pop_back();
        marks[header] = Mark::Done;
        return false;
    };
    for (const auto& [header, includes] : graph) {
        if (marks[header] == Mark::Unseen && visit(visit, header))
            return cycle;
    }
    return {};
}

std::string Joined(const std::vector<std::string>& headers) {
    std::string text;
    for (const std::string& h : headers)
        text += (text.empty() ? "" : " -> ") + h;
    return text;
}

TEST(HeaderIncludes, TheFinderNamesACycleAndPassesATree) {
    EXPECT_EQ(Joined(FindCycle({{"a.h", {"b.h"}}, {"b.h", {"c.h"}}, {"c.h", {"b.h"}}})), "b.h -> c.h -> b.h");
    EXPECT_TRUE(FindCycle({{"a.h", {"b.h", "c.h"}}, {"b.h", {"c.h"}}, {"c.h", {}}}).empty());
}

TEST(HeaderIncludes, NoHeaderIncludesItselfThroughOthers) {
    const IncludeGraph graph = HeadersOf(SKYHAND_SOURCE_DIR);
    ASSERT_GT(graph.size(), 100u) << "the walk found too few headers under " << SKYHAND_SOURCE_DIR;
    EXPECT_EQ(Joined(FindCycle(graph)), "") << "break the cycle with a forward declaration";
}

}  // namespace
