/*
 * Turns the ways of naming an asset into one AssetFile record: a project path, a bare scene name,
 * a path on disk or a scan of a folder. Resolve checks the text of a path first and looks at the
 * disk only afterwards; paths found on disk are compared with the folder in canonical form, so
 * links are followed before the comparison. The object holds just the folder and its label, both
 * set by the constructor, and each query reads the disk afresh, so calls need no particular order.
 */
#include "platform/scenes/AssetRoot.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/json/AssetError.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSceneExtension = ".skene";

// The size test must come first: with a longer ending the unsigned subtraction would wrap and
// substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Empty parts are kept: "Assets//A" gives "Assets", "" and "A", and Resolve relies on seeing that
// gap. The result has at least one part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// Whether `inner` is `outer` or lies beneath it; both canonical.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Whole path components are compared, not characters, so "/data/assets2" does not count as
    // lying within "/data/assets".
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

}  // namespace

// directory_ is declared before label_ and so is initialised first, which lets the default label
// be taken from it.
AssetRoot::AssetRoot(fs::path directory, std::string label)
    : directory_(std::move(directory)),
      label_(label.empty() ? directory_.generic_string() : std::move(label)) {
    // Make adds its own '/', so "assets/" is cut to "assets". A label of just "/" is kept.
    while (label_.size() > 1 && label_.back() == '/')
        label_.pop_back();
}

AssetFile AssetRoot::Make(const std::string& relative) const {
    return {directory_ / relative, relative, ProjectPathOf(relative), label_ + "/" + relative};
}

bool AssetRoot::Inside(const fs::path& file) const {
    std::error_code ec;
    const fs::path root = fs::canonical(directory_, ec);
    if (ec)
        return false;
    // weakly_canonical also accepts a path whose last parts do not exist, while canonical above
    // needs the folder itself to exist.
    const fs::path target = fs::weakly_canonical(file, ec);
    return !ec && IsWithin(target, root);
}

AssetFile AssetRoot::Resolve(std::string_view projectPath, bool mustExist) const {
    const std::string written(projectPath);
    if (projectPath.empty())
        throw AssetError(written, "empty path");
    // A ':' is refused anywhere in the path: on Windows "Assets/C:/x" would leave "C:/x" as the
    // relative part, and joining that to directory_ would discard directory_.
    if (projectPath.front() == '/' || projectPath.find('\\') != std::string_view::npos ||
        projectPath.find(':') != std::string_view::npos)
        throw AssetError(written,
                         "not a project path: write it as 'Assets/Folder/File' with '/' between names");
    const auto segments = Split(projectPath, '/');
    // "Assets" alone is one segment and fails here. "Assets/" splits into "Assets" and "", so it
    // passes this test and is refused by the loop as an empty name.
    if (!EqualsIgnoringCase(segments.front(), "Assets") || segments.size() < 2)
        throw AssetError(written, "a project path starts with 'Assets/'");
    std::string relative;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const std::string_view s = segments[i];
        if (s == "..")
            throw AssetError(written, "'..' would leave the assets folder");
        if (s.empty() || s == ".")
            throw AssetError(written, "empty or '.' folder name in the path");
        relative += (relative.empty() ? "" : "/") + std::string(s);
    }
    AssetFile found = Make(relative);
    std::error_code ec;
    const bool exists = fs::exists(found.file, ec);
    if (exists && !Inside(found.file))
        throw AssetError(written, "leads outside the assets folder (through a link)");
    // A directory exists but is not a regular file, so it is also reported as missing. Without
    // mustExist, a path that names nothing yet is returned as it stands.
    if (mustExist && (!exists || !fs::is_regular_file(found.file, ec)))
        throw AssetError(written, "no such file (looked for " + found.label + ")");
    return found;
}

AssetFile AssetRoot::ResolveScene(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos || nameOrPath.find('\\') != std::string_view::npos) {
        if (!EndsWith(nameOrPath, kSceneExtension))
            throw AssetError(std::string(nameOrPath), "a scene path ends with '.skene'");
        return Resolve(nameOrPath);
    }
    // "Main" and "Main.skene" both end up as the file name "Main.skene".
    std::string_view name = nameOrPath;
    if (EndsWith(name, kSceneExtension))
        name.remove_suffix(kSceneExtension.size());
    if (name.empty() || name == "." || name == "..")
        throw AssetError(std::string(nameOrPath), "not a scene name");
    const std::string fileName = std::string(name) + std::string(kSceneExtension);
    std::vector<AssetFile> matches;
    // FindFiles filters by ending alone, so the full name is compared here. Its sorted result also
    // keeps the list in the error below in a fixed order.
    for (AssetFile& f : FindFiles(kSceneExtension)) {
        if (f.file.filename() == fileName)
            matches.push_back(std::move(f));
    }
    if (matches.empty())
        throw AssetError(std::string(nameOrPath), "no scene of that name under " + label_);
    if (matches.size() > 1) {
        std::string list;
        for (const AssetFile& f : matches)
            list += (list.empty() ? "" : ", ") + f.projectPath;
        throw AssetError(std::string(nameOrPath), "more than one scene of that name: " + list);
    }
    return matches.front();
}

std::optional<AssetFile> AssetRoot::FromDiskPath(const fs::path& path) const {
    std::error_code ec;
    const fs::path root = fs::canonical(directory_, ec);
    if (ec)
        return std::nullopt;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec || !IsWithin(target, root))
        return std::nullopt;
    // Both paths are canonical here, so a link inside the folder comes back under the name of its
    // target.
    return Make(target.lexically_relative(root).generic_string());
}

std::vector<AssetFile> AssetRoot::FindFiles(std::string_view extension, std::string_view folder) const {
    std::vector<AssetFile> files;
    std::error_code ec;
    const fs::path start = folder.empty() ? directory_ : directory_ / fs::path(std::string(folder));
    // A folder that is missing or is not a directory gives an empty list, not an error.
    if (!fs::is_directory(start, ec))
        return files;
    const fs::path root = fs::canonical(directory_, ec);
    for (fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from ec, which controls the loop, so trouble with one entry skips that entry
        // and the walk goes on.
        std::error_code fileEc;
        if (!EndsWith(name, extension) || !it->is_regular_file(fileEc))
            continue;
        const fs::path target = fs::weakly_canonical(it->path(), fileEc);
        if (fileEc || !IsWithin(target, root))
            continue;  // a link to a file elsewhere is not part of the game's data
        // Taken relative to directory_ as given, not to the canonical root, so a link keeps the
        // name it was found under.
        files.push_back(Make(it->path().lexically_relative(directory_).generic_string()));
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end(),
              [](const AssetFile& a, const AssetFile& b) { return a.relative < b.relative; });
    return files;
}

}  // namespace platform
