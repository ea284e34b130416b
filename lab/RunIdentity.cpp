/*
 * Gives a lab run an identity derived from its settings, and stores it in the output folder. Id
 * hashes the settings, Describe puts them in words, WriteRunIdentity saves them together with the
 * digest, and ReadRunIdentity loads them and computes the digest again to find a file whose
 * content no longer fits it. Id is therefore part of the file format: a change to what it hashes
 * makes existing files fail to load.
 */
#include "lab/RunIdentity.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files/ContentFile.h"
#include "platform/log/Printable.h"

namespace lab {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFileName = "run.json";

std::string Levels(const std::vector<int>& levels) {
    // Runs of consecutive levels as ranges: "1-3,5".
    std::string text;
    // Each pass takes the longest run that starts at i, and i then jumps past it. A repeated or
    // descending level starts a new item, so 3,3 stays "3,3".
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1)
            ++j;
        if (!text.empty())
            text += ",";
        text += std::to_string(levels[i]);
        if (j > i)
            text += "-" + std::to_string(levels[j]);
        i = j + 1;
    }
    return text;
}

}  // namespace

std::string RunIdentity::Id() const {
    // The ordered JSON type keeps the keys in the order they are set, so this order goes into the
    // hash, as does the order of levels and players. The shard number is left out on purpose,
    // since it differs between folders that belong together.
    Json what;
    what["levels"] = levels;
    what["players"] = players;
    what["seeds"] = {firstSeed, seedCount};
    what["time_limit"] = timeLimit;
    what["stalemate"] = stalemate;
    what["shards"] = shards;
    // 64-bit FNV-1a over the bytes of the JSON text. The multiplication is meant to wrap, which is
    // well defined for unsigned integers.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : what.dump()) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    // Sixteen digits, padded with zeros, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string RunIdentity::Describe() const {
    std::string playerList;
    for (const std::string& p : players)
        playerList += (playerList.empty() ? "" : ",") + platform::Printable(p);
    std::string text = "run " + Id() + " (levels " + Levels(levels) + ", players " + playerList + ", seeds " +
                       std::to_string(firstSeed);
    // The last seed is inclusive: first 1 and count 20 give "1-20".
    if (seedCount > 1)
        text += "-" + std::to_string(firstSeed + seedCount - 1);
    if (shards > 1)
        text += shard > 0 ? ", shard " + std::to_string(shard) + " of " + std::to_string(shards)
                          : ", " + std::to_string(shards) + " shards merged";
    return text + ")";
}

void WriteRunIdentity(const std::filesystem::path& folder, const RunIdentity& run) {
    Json file;
    file["run"] = run.Id();
    file["levels"] = run.levels;
    file["players"] = run.players;
    file["seeds"] = {run.firstSeed, run.seedCount};
    file["time_limit"] = run.timeLimit;
    file["stalemate"] = run.stalemate;
    file["shards"] = run.shards;
    if (run.shard > 0)
        file["shard"] = run.shard;
    const std::filesystem::path path = folder / kFileName;
    // Written beside the target and then renamed over it, so a reader does not meet a half-written
    // run.json. Being in the same folder keeps the rename within one file system.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << file.dump() << "\n";
        // Buffered data may fail only when it is written out, so the flush must come before the
        // check. The block then closes the stream before the rename, which Windows can refuse for
        // an open file.
        out.flush();
        if (!out)
            throw std::runtime_error(path.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

std::optional<RunIdentity> ReadRunIdentity(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kFileName;
    std::error_code ec;
    // Looks at the link itself, so a dangling link counts as present and goes on to the read
    // instead of passing for a folder without a run.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return std::nullopt;
    const auto fail = [&](const std::string& what) -> std::runtime_error {
        return std::runtime_error(path.string() + ": " + what);
    };
    std::string text;
    try {
        text = platform::ReadContentFile(path);
    } catch (const platform::ContentFileError& e) {
        throw fail(e.what());
    }
    RunIdentity run;
    std::string id;
    try {
        const Json file = Json::parse(text);
        id = file.at("run").get<std::string>();
        run.levels = file.at("levels").get<std::vector<int>>();
        run.players = file.at("players").get<std::vector<std::string>>();
        const auto seeds = file.at("seeds").get<std::vector<long long>>();
        // Thrown inside the try but not caught below: it is a runtime_error, and the handler takes
        // only the JSON library's exceptions.
        if (seeds.size() != 2)
            throw fail("\"seeds\": expected [first, count]");
        run.firstSeed = seeds[0];
        run.seedCount = seeds[1];
        run.timeLimit = file.at("time_limit").get<double>();
        run.stalemate = file.at("stalemate").get<double>();
        run.shards = file.at("shards").get<int>();
        // A missing shard means a merged folder, the counterpart of WriteRunIdentity leaving out
        // 0.
        run.shard = file.contains("shard") ? file.at("shard").get<int>() : 0;
    } catch (const nlohmann::json::exception& e) {
        throw fail(std::string("not a lab run: ") + e.what());
    }
    if (run.shards < 1 || run.shard < 0 || run.shard > run.shards || run.firstSeed < 0 || run.seedCount < 1 ||
        !std::isfinite(run.timeLimit) || !std::isfinite(run.stalemate))
        throw fail("not a lab run: a value is out of range");
    // Compared only after the range check. Dumping the id as JSON puts it in quotes and escapes
    // control characters, so odd content cannot garble the message.
    if (id != run.Id())
        throw fail("damaged: its run " + Json(id).dump() + " is not the one its settings make (" + run.Id() +
                   ")");
    return run;
}

}  // namespace lab
