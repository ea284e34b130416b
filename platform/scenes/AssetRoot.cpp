#include "platform/scenes/AssetRoot.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/files/FileStamp.h"
#include "platform/files/FolderWalk.h"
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

const fs::path& AssetRoot::CanonicalDirectory() const {
    if (canonical_.empty()) {
        std::error_code ec;
        fs::path found = fs::canonical(directory_, ec);
        if (!ec)
            canonical_ = std::move(found);
    }
    return canonical_;
}

bool AssetRoot::Inside(const fs::path& file) const {
    const fs::path& root = CanonicalDirectory();
    if (root.empty())
        return false;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(file, ec);
    return !ec && IsWithin(target, root);
}

AssetFile AssetRoot::Resolve(std::string_view projectPath, bool mustExist) const {
    const std::string written(projectPath);
    if (projectPath.empty())
        throw AssetError(written, "empty path");
    if (projectPath.front() == '/' || projectPath.find('\\') != std::string_view::npos ||
        projectPath.find(':') != std::string_view::npos)
        throw AssetError(written,
                         "not a project path: write it as 'Assets/Folder/File' with '/' between names");
    const auto segments = Split(projectPath, '/');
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
    // The names were checked above, so only a link on the way can lead out of the folder.
    FolderWalk walk = WalkInsideFolder(directory_, relative);
    if (walk.throughLink) {
        std::error_code ec;
        walk.exists = fs::exists(found.file, ec);
        if (walk.exists && !Inside(found.file))
            throw AssetError(written, "leads outside the assets folder (through a link)");
        walk.regular = walk.exists && fs::is_regular_file(found.file, ec);
    }
    if (mustExist && (!walk.exists || !walk.regular))
        throw AssetError(written, "no such file (looked for " + found.label + ")");
    return found;
}

AssetFile AssetRoot::ResolveScene(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos || nameOrPath.find('\\') != std::string_view::npos) {
        if (!EndsWith(nameOrPath, kSceneExtension))
            throw AssetError(std::string(nameOrPath), "a scene path ends with '.skene'");
        return Resolve(nameOrPath);
    }
    std::string_view name = nameOrPath;
    if (EndsWith(name, kSceneExtension))
        name.remove_suffix(kSceneExtension.size());
    if (name.empty() || name == "." || name == "..")
        throw AssetError(std::string(nameOrPath), "not a scene name");
    const std::string fileName = std::string(name) + std::string(kSceneExtension);
    std::vector<AssetFile> matches = FindNamed(fileName);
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
    const fs::path& root = CanonicalDirectory();
    if (root.empty())
        return std::nullopt;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec || !IsWithin(target, root))
        return std::nullopt;
    return Make(target.lexically_relative(root).generic_string());
}

namespace {

// A bare-name search made before: what it found and the folders it listed, each with its stamp
// (a folder's stamp moves when an entry is added, removed or renamed in it).
struct NamedSearch {
    std::vector<AssetFile> found;
    std::vector<std::pair<fs::path, FileStamp>> folders;
};

struct NamedSearches {
    std::mutex mutex;
    std::map<std::string, NamedSearch> kept;  // folder, label and file name -> search
};

NamedSearches& TheNamedSearches() {
    static NamedSearches searches;
    return searches;
}

bool StillCurrent(const NamedSearch& search) {
    for (const auto& [folder, stamp] : search.folders) {
        if (StampOf(folder) != stamp)
            return false;
    }
    return true;
}

}  // namespace

// The bare-name search runs at every level start ("Main", "Loading"): names are compared as the
// folder lists them, only a match is looked at further, and a search is made again only when a
// folder it listed has changed since.
std::vector<AssetFile> AssetRoot::FindNamed(const std::string& fileName) const {
    NamedSearches& searches = TheNamedSearches();
    const std::string key = directory_.native() + '\n' + label_ + '\n' + fileName;
    {
        std::lock_guard lock(searches.mutex);
        if (auto it = searches.kept.find(key); it != searches.kept.end() && StillCurrent(it->second))
            return it->second.found;
    }
    const timespec readAt = ReadTime();
    NamedSearch search;
    bool settled = true;
    std::vector<AssetFile>& found = search.found;
    std::vector<std::string> folders = {""};  // relative, "" for the folder itself
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        const std::string path = folder.empty() ? directory_.native() : (directory_ / folder).native();
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) {
            settled = false;  // unreadable: skipped, as FindFiles skips it, and not kept
            continue;
        }
        // Taken before the folder is listed: an entry added after it shows as another stamp.
        const std::optional<FileStamp> stamp = StampOf(::dirfd(dir));
        if (stamp && Settled(*stamp, readAt))
            search.folders.emplace_back(path, *stamp);
        else
            settled = false;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string relative =
                folder.empty() ? std::string(name) : folder + "/" + std::string(name);
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat info {};
                if (::lstat((directory_ / relative).c_str(), &info) != 0)
                    continue;
                type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) {
                folders.push_back(relative);  // links to folders are not followed, as in FindFiles
                continue;
            }
            if (name != fileName)
                continue;
            if (type == DT_LNK)
                settled = false;  // where a link leads can change without its folder changing
            std::error_code ec;
            const fs::path file = directory_ / relative;
            if (!fs::is_regular_file(file, ec))
                continue;
            if (type == DT_LNK && !Inside(file))
                continue;  // a link to a file elsewhere is not part of the game's data
            found.push_back(Make(relative));
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(),
              [](const AssetFile& a, const AssetFile& b) { return a.relative < b.relative; });
    if (settled) {
        std::lock_guard lock(searches.mutex);
        searches.kept[key] = search;
    }
    return found;
}

std::vector<AssetFile> AssetRoot::FindFiles(std::string_view extension, std::string_view folder) const {
    std::vector<AssetFile> files;
    std::error_code ec;
    const fs::path start = folder.empty() ? directory_ : directory_ / fs::path(std::string(folder));
    if (!fs::is_directory(start, ec))
        return files;
    if (!folder.empty() && !Inside(start))
        return files;
    // The walk does not enter linked folders, so only an entry that is itself a link can lead
    // elsewhere; the others are inside without resolving their paths.
    for (fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fileEc;
        if (!EndsWith(name, extension) || !it->is_regular_file(fileEc))
            continue;
        if (it->is_symlink(fileEc) && !Inside(it->path()))
            continue;  // a link to a file elsewhere is not part of the game's data
        files.push_back(Make(it->path().lexically_relative(directory_).generic_string()));
    }
    std::sort(files.begin(), files.end(),
              [](const AssetFile& a, const AssetFile& b) { return a.relative < b.relative; });
    return files;
}

}  // namespace platform
