#include "text_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vexa {

namespace {

std::string Describe(const std::filesystem::path& path, int error) {
    return "\"" + path.string() + "\": " + std::strerror(error);
}

// A name no other writer in this folder is using at the moment: the target's name, the process
// and a random part.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const std::string name = "." + path.filename().string() + "." + std::to_string(::getpid()) +
                             "." + std::to_string(seed) + "." + std::to_string(++counter) + ".tmp";
    return path.parent_path() / name;
}

// The process that wrote a temporary file of ours, read from its name; none for other files.
std::optional<int> TemporaryWriter(const std::string& name) {
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(".tmp")) {
        return std::nullopt;
    }
    // "." target "." pid "." seed "." counter ".tmp": the pid is the third number from the end.
    std::vector<std::string_view> parts;
    std::string_view rest(name);
    rest.remove_suffix(4);
    for (int i = 0; i < 3; ++i) {
        const auto dot = rest.rfind('.');
        if (dot == std::string_view::npos || dot == 0) {
            return std::nullopt;
        }
        parts.push_back(rest.substr(dot + 1));
        rest = rest.substr(0, dot);
    }
    int pid = 0;
    for (const std::string_view part : parts) {
        if (part.empty() ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
    }
    const auto [end, error] =
        std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), pid);
    if (error != std::errc() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// After a rename the folder itself must reach the disk, or a crash may lose the new name.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Gives 0 or the error number of the failed write.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Closes a descriptor however the read or write ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and gives 0 or the error number of the close.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

} // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// Opened without waiting, so a FIFO in a file's place is refused rather than waited on.
std::string ReadFileBytes(const std::filesystem::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        throw FileError(Describe(path, errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw FileError(Describe(path, errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileError("\"" + path.string() + "\": not a regular file");
    }
    const auto tooLarge = [&] {
        return FileError("\"" + path.string() + "\": larger than " +
                         std::to_string(kMaxFileBytes >> 20) + " MiB");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        throw tooLarge();
    }
    std::string bytes;
    std::array<char, 65536> buffer;
    while (true) {
        const ssize_t count = ::read(file.Get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw FileError(Describe(path, errno));
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > kMaxFileBytes) {
            throw tooLarge();
        }
    }
}

StagedFiles::~StagedFiles() {
    for (const Staged& file : staged_) {
        ::unlink(file.temporary.c_str());
    }
}

// The replaced file keeps its permissions. A folder in the target's place would refuse the
// rename only at commit time, after other files had been replaced: it is refused here.
void StagedFiles::Stage(const std::filesystem::path& target, std::string_view bytes) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        throw FileError(Describe(target, EISDIR));
    }
    std::filesystem::path temporary;
    int fd = -1;
    do {
        temporary = TemporaryNameFor(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        throw FileError(Describe(target, errno));
    }
    Descriptor file(fd);
    int error = WriteAll(fd, bytes);
    if (error == 0 && exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    const int closed = file.Close();
    if (error == 0) {
        error = closed;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw FileError(Describe(target, error));
    }
    staged_.push_back({target, temporary});
}

void StagedFiles::Commit() {
    std::vector<std::filesystem::path> folders;
    while (!staged_.empty()) {
        const Staged file = staged_.front();
        if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            throw FileError(Describe(file.target, errno));
        }
        staged_.erase(staged_.begin());
        if (std::find(folders.begin(), folders.end(), file.target.parent_path()) == folders.end()) {
            folders.push_back(file.target.parent_path());
        }
    }
    for (const std::filesystem::path& folder : folders) {
        SyncFolder(folder);
    }
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    StagedFiles file;
    file.Stage(path, bytes);
    file.Commit();
}

void RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::optional<int> writer = TemporaryWriter(entry.path().filename().string());
        // A writer that still runs may be about to rename its file.
        if (writer && ::kill(*writer, 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

} // namespace vexa
