#pragma once
// Which run a lab output folder belongs to. A run over several hosts is one command given each
// host with its own --shard I/N; every shard of it plays the same levels, players, seeds and
// limits, so each shard derives the same identity on its own, without talking to the others.
// `lab merge` refuses to join folders whose identities differ, naming each folder's run.
//
// File: "run.json" beside attempts.jsonl, one object:
//   {"run":"5f0c2a9e61d4b7a3","levels":[1,2,3],"players":["wait","random"],"seeds":[1,20],
//    "time_limit":180,"stalemate":30,"shards":3,"shard":2}
// ("shard" is absent in a merged folder). Older games wrote no run.json and ignore it; a folder
// without one belongs to no known run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lab {

struct RunIdentity {
    std::vector<int> levels;
    std::vector<std::string> players;
    long long firstSeed = 1;
    long long seedCount = 1;
    double timeLimit = 0;
    double stalemate = 0;
    int shards = 1;
    int shard = 0;  // 1..shards; 0 for a merged folder

    // The hex digest of everything above but the shard's own number.
    std::string Id() const;
    // "run 5f0c2a9e61d4b7a3 (levels 1-3, players wait,random, seeds 1-20, shard 2 of 3)".
    std::string Describe() const;
};

void WriteRunIdentity(const std::filesystem::path& folder, const RunIdentity& run);
// The folder's run; none for a folder an older game wrote. Throws std::runtime_error naming the
// file for a run.json that cannot be read or is not one.
std::optional<RunIdentity> ReadRunIdentity(const std::filesystem::path& folder);

}  // namespace lab
