#include "platform/analytics_sdk/AnalyticsSdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/log/Log.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

std::int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Json Encode(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, AnalyticsEnum>) {
                return Json{{"enum", v.type}, {"name", v.name}, {"value", v.value}};
            } else {
                return Json(v);
            }
        },
        value);
}

// Closes a descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::unique_ptr<AnalyticsSdk>& Current() {
    static std::unique_ptr<AnalyticsSdk> sdk;
    return sdk;
}

}  // namespace

AnalyticsSdk::AnalyticsSdk(std::filesystem::path dataDir) : path_(std::move(dataDir) / FILE_NAME) {}

std::unique_ptr<AnalyticsSdk> AnalyticsSdk::InMemory() {
    return std::unique_ptr<AnalyticsSdk>(new AnalyticsSdk());
}

void AnalyticsSdk::ReportEvent(std::string name, AnalyticsParams params) {
    buffered_.push_back({std::move(name), std::move(params), clock_ ? clock_() : SystemMillis()});
}

std::string AnalyticsSdk::EncodeLine(const AnalyticsEvent& event) {
    Json params = Json::array();
    for (const auto& [key, value] : event.params)
        params.push_back(Json::array({key, Encode(value)}));
    const Json line{{"event", event.name}, {"unix_ms", event.unixMillis}, {"params", std::move(params)}};
    // Texts come from level data and players; bytes that are not UTF-8 become U+FFFD rather than
    // making the whole send fail.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool AnalyticsSdk::SendBufferedEvents() {
    if (buffered_.empty())
        return true;
    std::vector<std::string> lines;
    std::string text;
    for (const auto& event : buffered_) {
        lines.push_back(EncodeLine(event));
        text += lines.back();
        text += '\n';
    }
    if (path_ && !AppendToFile(text))
        return false;
    if (!path_)
        sentLines_.insert(sentLines_.end(), lines.begin(), lines.end());
    buffered_.clear();
    return true;
}

bool AnalyticsSdk::AppendToFile(const std::string& text) {
    const std::string& path = path_->string();
    auto fail = [&](const char* what) {
        Log::Warning("analytics: cannot " + std::string(what) + " '" + path + "': " + std::strerror(errno) +
                     "; " + std::to_string(buffered_.size()) + " events kept for the next send");
        return false;
    };

    const bool existed = ::access(path.c_str(), F_OK) == 0;
    // Non-blocking: a FIFO put in the file's place must not hold the game up; it is refused below.
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    if (file.get() < 0)
        return fail("open");
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return fail("read the size of");
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return fail("use (not a regular file)");
    }
    const off_t sizeBefore = info.st_size;

    // A crash in an earlier send may have left a torn last line; start on a line of our own so
    // that only the torn line is unreadable.
    std::string block;
    char last = '\n';
    if (sizeBefore > 0 && ::pread(file.get(), &last, 1, sizeBefore - 1) != 1)
        return fail("read");
    if (last != '\n')
        block += '\n';
    block += text;

    if (!WriteAll(file.get(), block.data(), block.size()) || ::fsync(file.get()) != 0) {
        const int error = errno;
        // Cut off what part of the block did land, so the retry does not repeat events.
        if (::ftruncate(file.get(), sizeBefore) == 0)
            ::fsync(file.get());
        errno = error;
        return fail("append to");
    }
    if (!existed) {
        // A new file's directory entry must reach the disk too.
        FileDescriptor dir(::open(path_->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() >= 0)
            ::fsync(dir.get());
    }
    return true;
}

AnalyticsSdk& AnalyticsSdk::Open(const std::filesystem::path& dataDir) {
    Current() = std::make_unique<AnalyticsSdk>(dataDir);
    return *Current();
}

AnalyticsSdk& AnalyticsSdk::OpenInMemory() {
    Current() = InMemory();
    return *Current();
}

AnalyticsSdk& AnalyticsSdk::Instance() {
    if (!Current())
        throw std::logic_error("the analytics SDK is used before it was opened (AnalyticsSdk::Open)");
    return *Current();
}

bool AnalyticsSdk::IsOpen() {
    return Current() != nullptr;
}

void AnalyticsSdk::Close() {
    Current().reset();
}

}  // namespace platform
