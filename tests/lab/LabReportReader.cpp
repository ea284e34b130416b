/*
 * Loads a report into one string and picks its numbers out with regular expressions, one pass for
 * each kind of element. DataAttributes turns the attributes of a matched tag into a map, and
 * Unescape restores text that was escaped for HTML. The patterns depend on the exact order and
 * spelling of the attributes, so a change to the report's markup has to be matched here. Elements
 * that are not found leave their part of the result empty; a file that can't be opened throws.
 */
#include "tests/lab/LabReportReader.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace lab_test {
namespace {

std::map<std::string, std::string> DataAttributes(const std::string& tag) {
    std::map<std::string, std::string> attributes;
    // The custom delimiter is needed because the pattern itself contains a parenthesis followed by
    // a quote, which would end a plain raw string. Keys lose their "data-" prefix, and values are
    // returned still escaped.
    static const std::regex attribute(R"re(data-([a-z-]+)="([^"]*)")re");
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attribute); it != std::sregex_iterator();
         ++it)
        attributes[(*it)[1]] = (*it)[2];
    return attributes;
}

// The ampersand has to come last: "&amp;lt;" then becomes "&lt;", as it was before escaping. Done
// first, it would produce a new "&lt;" that the next pass turns into "<".
std::string Unescape(std::string text) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&quot;", "\""},
                                   {"&amp;", "&"}}) {
        // The search goes on behind the inserted text, so a replacement is not itself replaced.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

ReportNumbers ReadReport(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string html = buffer.str();
    ReportNumbers report;

    // The dot doesn't match a line break, so a row has to stand on one line. The lazy match stops
    // at the first closing tag and keeps neighbouring rows apart.
    static const std::regex row(R"re(<tr class="stat"([^>]*)>(.*?)</tr>)re");
    static const std::regex cell(R"re(<td data-key="([a-z-]+)" data-value="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it) {
        ReportRow r;
        const auto attributes = DataAttributes((*it)[1]);
        // at() throws if the attribute is missing, so a malformed row fails the test instead of
        // reading as level 0.
        r.level = std::stoi(attributes.at("level"));
        r.player = Unescape(attributes.at("player"));
        // This has to be a named string, because the iterators below point into it for the whole
        // loop.
        const std::string cells = (*it)[2];
        for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator();
             ++c)
            r.values[(*c)[1]] = std::stod((*c)[2]);
        report.rows.push_back(r);
    }
    static const std::regex totals(R"re(<p id="totals"([^>]*)>)re");
    if (std::smatch m; std::regex_search(html, m, totals)) {
        for (const auto& [key, value] : DataAttributes(m[1]))
            report.totals[key] = std::stoll(value);
    }
    static const std::regex failure(R"re(<tr class="failure"([^>]*)>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), failure); it != std::sregex_iterator();
         ++it)
        report.failures.push_back(DataAttributes((*it)[1]));
    static const std::regex stalemate(R"re(<tr class="stalemate"([^>]*)>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), stalemate); it != std::sregex_iterator();
         ++it)
        report.stalemates.push_back(DataAttributes((*it)[1]));
    // A map's counts follow its figure tag, after the drawing (many lines: no regex over it).
    static const std::regex counts(R"re(data-deaths="(\d+)" data-landings="(\d+)")re");
    const std::string figureTag = "<figure class=\"map\" data-level=\"";
    for (std::size_t at = html.find(figureTag); at != std::string::npos; at = html.find(figureTag, at + 1)) {
        // The search text ends right before the number, and stoi stops at the closing quote: from
        // 2" it reads 2.
        const int level = std::stoi(html.substr(at + figureTag.size()));
        const std::size_t countsAt = html.find("<p class=\"counts\"", at);
        if (countsAt == std::string::npos)
            break;
        // Only the text of this one tag goes to the regular expression, from its "<p" up to the
        // closing bracket.
        const std::string line = html.substr(countsAt, html.find('>', countsAt) - countsAt);
        if (std::smatch m; std::regex_search(line, m, counts))
            report.mapCounts[level] = {std::stoi(m[1]), std::stoi(m[2])};
    }
    static const std::regex code(R"re(<code>(.*?)</code>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), code); it != std::sregex_iterator(); ++it)
        report.commands.push_back(Unescape((*it)[1]));
    return report;
}

// The pointer refers into the report's rows, so it is valid only while the report lives and its
// rows are unchanged. Null means that no row has this level and player.
const ReportRow* FindRow(const ReportNumbers& report, int level, const std::string& player) {
    for (const ReportRow& r : report.rows) {
        if (r.level == level && r.player == player)
            return &r;
    }
    return nullptr;
}

}  // namespace lab_test
