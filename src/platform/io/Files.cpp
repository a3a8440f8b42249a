#include "platform/io/Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace ty::files {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Reads a regular file into any byte container.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::string& path, std::string* error) {
    // Non-blocking, so a FIFO in the file's place is refused below instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetError(error, ErrnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        SetError(error, ErrnoText(errno));
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file");
        ::close(fd);
        return std::nullopt;
    }
    Buffer out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        // The size may change under us; keep reading until end of file.
        if (got == out.size()) out.resize(out.size() + 4096);
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

std::string TempPathFor(const std::string& path) {
    static std::atomic<uint64_t> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Where a failed write's reason goes: the log, or the caller.
struct WriteReport {
    std::string* error = nullptr;  // null: log it
};

bool WriteFailed(const WriteReport& report, const std::string& path, const std::string& temp,
                 const char* step, int err) {
    if (!temp.empty()) ::unlink(temp.c_str());
    if (report.error)
        *report.error = std::string(step) + ": " + ErrnoText(err);
    else
        Log::Error("Could not write " + path + " (" + step + "): " + ErrnoText(err));
    return false;
}

// Flushes the rename itself; best effort, since some file systems refuse it.
void SyncParentDirectory(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

}  // namespace

std::optional<std::string> ReadText(const std::string& path, std::string* error) {
    return ReadWhole<std::string>(path, error);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error) {
    return ReadWhole<std::vector<uint8_t>>(path, error);
}

bool WriteText(const std::string& path, std::string_view text) {
    return WriteBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

namespace {

bool WriteWhole(const std::string& path, std::span<const uint8_t> bytes,
                const WriteReport& report) {
    if (path.empty()) return WriteFailed(report, path, "", "open", ENOENT);
    const std::string temp = TempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return WriteFailed(report, path, "", "create temporary file", errno);

    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return WriteFailed(report, path, temp, "write", err);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return WriteFailed(report, path, temp, "sync", err);
    }
    if (::close(fd) != 0) return WriteFailed(report, path, temp, "close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return WriteFailed(report, path, temp, "rename", errno);
    SyncParentDirectory(path);
    return true;
}

}  // namespace

bool WriteBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteWhole(path, bytes, {});
}

bool TryWriteText(const std::string& path, std::string_view text, std::string* error) {
    std::string ignored;
    return WriteWhole(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                      {error ? error : &ignored});
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    SetError(error, ErrnoText(errno));
    return false;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        Log::Error("Could not delete " + path + ": " + ErrnoText(errno));
        return false;
    }
    return true;
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code checkError;
    if (fs::is_directory(path, checkError)) return true;
    Log::Error("Could not create directory " + path + ": " +
               (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern) {
    std::vector<std::string> names;
    const std::string glob = pattern.empty() ? std::string("*") : std::string(pattern);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            Log::Warning("Could not list " + dir + ": " + ec.message());
        }
        return {};
    }
    while (it != fs::directory_iterator()) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            std::string name = it->path().filename().string();
            if (::fnmatch(glob.c_str(), name.c_str(), 0) == 0) names.push_back(std::move(name));
        }
        it.increment(ec);
        if (ec) break;
    }
    if (ec) Log::Warning("Listing " + dir + " stopped early: " + ec.message());
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back((fs::path(dir) / name).string());
    return paths;
}

}  // namespace ty::files
