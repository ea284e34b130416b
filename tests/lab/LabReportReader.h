#pragma once
// Reads the numbers of a lab report back out of its HTML (the data attributes it writes for
// tools), so tests check what the report says rather than that it exists.

#include <map>
#include <string>
#include <vector>

namespace lab_test {

struct ReportRow {
    int level = 0;
    std::string player;
    std::map<std::string, double> values;  // data-key -> data-value
};

struct ReportNumbers {
    std::vector<ReportRow> rows;
    std::map<std::string, long long> totals;                   // attempts, wins, failed, stalemates
    std::vector<std::map<std::string, std::string>> failures;  // data-* of each failed check row
    std::vector<std::map<std::string, std::string>> stalemates;
    std::map<int, std::pair<int, int>> mapCounts;  // level -> hero deaths, drops drawn
    std::vector<std::string> commands;             // text of every <code> element
};

ReportNumbers ReadReport(const std::string& file);

const ReportRow* FindRow(const ReportNumbers& report, int level, const std::string& player);

}  // namespace lab_test
