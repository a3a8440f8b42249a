#include "platform/io/Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <stdio.h>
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

void Fail(ReadError& error, ReadFailure reason, std::string text) {
    error = {reason, std::move(text)};
}

const char* KindText(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "is a character device, not a regular file";
    if (S_ISBLK(mode)) return "is a block device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "not a regular file";
}

std::string TooLargeText(uint64_t size, size_t maxBytes, bool atLeast) {
    return std::string("is ") + (atLeast ? "more than " : "") + std::to_string(size) +
           " bytes, over the limit of " + std::to_string(maxBytes) + " bytes";
}

// Reads a regular file into any byte container: all of it (refused past
// `maxBytes`) or, with `headOnly`, its first `maxBytes`. The kind is checked
// with stat before opening: opening a FIFO for reading waits for a writer.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::string& path, ReadError& error, size_t maxBytes,
                                bool headOnly = false) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        Fail(error, err == ENOENT || err == ENOTDIR ? ReadFailure::Missing : ReadFailure::Failed,
             ErrnoText(err));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(error, ReadFailure::NotRegularFile, KindText(st.st_mode));
        return std::nullopt;
    }
    if (!headOnly && static_cast<uint64_t>(st.st_size) > maxBytes) {
        Fail(error, ReadFailure::TooLarge, TooLargeText(uint64_t(st.st_size), maxBytes, false));
        return std::nullopt;
    }
    // Non-blocking in case the path was swapped for a FIFO since the stat.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, ReadFailure::Failed, ErrnoText(errno));
        return std::nullopt;
    }
    auto closeAndFail = [&](ReadFailure reason, std::string text) {
        ::close(fd);
        Fail(error, reason, std::move(text));
        return std::nullopt;
    };
    if (::fstat(fd, &st) != 0) return closeAndFail(ReadFailure::Failed, ErrnoText(errno));
    if (!S_ISREG(st.st_mode))
        return closeAndFail(ReadFailure::NotRegularFile, KindText(st.st_mode));

    // One byte past the limit is enough to see that a growing file went over it.
    const size_t cap = maxBytes == kNoSizeLimit || headOnly ? maxBytes : maxBytes + 1;
    Buffer out;
    out.resize(std::min(static_cast<size_t>(st.st_size), maxBytes));
    size_t got = 0;
    for (;;) {
        // Past the size the file had, read into a small probe: growing the buffer
        // just to find the end would reallocate it and double the peak memory.
        uint8_t probe[4096];
        const bool probing = got == out.size();
        if (probing && got == cap) break;
        void* to = probing ? static_cast<void*>(probe) : static_cast<void*>(out.data() + got);
        const size_t room = probing ? std::min(sizeof probe, cap - got) : out.size() - got;
        ssize_t n = ::read(fd, to, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            return closeAndFail(ReadFailure::Failed, ErrnoText(errno));
        }
        if (n == 0) break;
        if (probing) out.insert(out.end(), probe, probe + n);
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        Fail(error, ReadFailure::TooLarge, TooLargeText(maxBytes, maxBytes, true));
        return std::nullopt;
    }
    out.resize(got);
    return out;
}

template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::string& path, std::string* error, size_t maxBytes,
                                bool headOnly = false) {
    ReadError why;
    auto out = ReadWhole<Buffer>(path, why, maxBytes, headOnly);
    if (!out) SetError(error, std::move(why.text));
    return out;
}

constexpr std::string_view kTempMarker = ".tmp-";

std::string TempPathFor(const std::string& path) {
    static std::atomic<uint64_t> counter{0};
    return path + std::string(kTempMarker) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

// Where a failed write's reason goes: the log, or the caller.
struct WriteReport {
    std::string* error = nullptr;  // null: log it
};

bool WriteFailed(const WriteReport& report, const std::string& path, const std::string& temp,
                 const char* step, const std::string& why) {
    if (!temp.empty()) ::unlink(temp.c_str());
    if (report.error)
        *report.error = std::string(step) + ": " + why;
    else
        Log::Error("Could not write " + path + " (" + step + "): " + why);
    return false;
}

bool WriteFailed(const WriteReport& report, const std::string& path, const std::string& temp,
                 const char* step, int err) {
    return WriteFailed(report, path, temp, step, ErrnoText(err));
}

std::vector<fs::path>& WriteRoots() {
    static std::vector<fs::path> roots;
    return roots;
}

bool Inside(const fs::path& path, const fs::path& root) {
    auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

// Why `path` must not be written: its folder leads out of the root it lies in.
std::optional<std::string> LeavesItsRoot(const std::string& path) {
    const fs::path target = fs::path(path).lexically_normal();
    for (const fs::path& root : WriteRoots()) {
        if (!Inside(target, root)) continue;
        std::error_code ec;
        const fs::path realRoot = fs::weakly_canonical(root, ec);
        if (ec) return std::nullopt;
        const fs::path realFolder = fs::weakly_canonical(target.parent_path(), ec);
        if (ec) return std::nullopt;
        if (!Inside(realFolder, realRoot))
            return "its folder is a link to " + realFolder.string() + ", outside " + root.string();
        return std::nullopt;
    }
    return std::nullopt;
}

// Flushes the rename itself; best effort, since some file systems refuse it.
void SyncParentDirectory(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent part; it lies in the current directory.
    if (parent.empty()) parent = ".";
    int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

}  // namespace

std::optional<std::string> ReadText(const std::string& path, ReadError& error, size_t maxBytes) {
    return ReadWhole<std::string>(path, error, maxBytes);
}

std::optional<std::string> ReadText(const std::string& path, std::string* error, size_t maxBytes) {
    return ReadWhole<std::string>(path, error, maxBytes);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error,
                                              size_t maxBytes) {
    return ReadWhole<std::vector<uint8_t>>(path, error, maxBytes);
}

std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, size_t count,
                                             std::string* error) {
    return ReadWhole<std::vector<uint8_t>>(path, error, count, true);
}

bool WriteText(const std::string& path, std::string_view text) {
    return WriteBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

namespace {

bool WriteWhole(const std::string& path, std::span<const uint8_t> bytes,
                const WriteReport& report) {
    if (path.empty()) return WriteFailed(report, path, "", "open", ENOENT);
    if (auto why = LeavesItsRoot(path)) return WriteFailed(report, path, "", "refused", *why);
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

void ConfineWrites(std::vector<std::string> roots) {
    std::vector<fs::path>& kept = WriteRoots();
    kept.clear();
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        fs::path p = fs::path(root).lexically_normal();
        if (!p.has_filename() && p != p.root_path()) p = p.parent_path();  // "dir/" is "dir"
        kept.push_back(std::move(p));
    }
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        SyncParentDirectory(to);
        return true;
    }
    SetError(error, ErrnoText(errno));
    return false;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    // A missing path or a directory gives false without a log entry.
    if (!fs::is_regular_file(path, ec)) return false;
    if (::unlink(path.c_str()) != 0) {
        // The file vanished after the check above, which counts as missing too.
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
    // The outcome decides, not ec: a directory that already existed or that another process made
    // at the same moment is a success.
    if (fs::is_directory(path, checkError)) return true;
    Log::Error("Could not create directory " + path + ": " +
               (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

std::optional<std::string> MoveAside(const std::string& path, std::string_view tag,
                                     std::string* error) {
    const std::string base = path + "." + std::string(tag);
    for (int n = 1; n < 1000; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return target;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            SetError(error, ErrnoText(errno));
            return std::nullopt;
        }
        // The file system cannot refuse to replace: look first, then rename.
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) return target;
        SetError(error, ErrnoText(errno));
        return std::nullopt;
    }
    SetError(error, "every name for it is taken");
    return std::nullopt;
}

namespace {

// "<file>.tmp-<pid>-<n>", as TempPathFor names them: the writer's pid, or nothing.
std::optional<pid_t> TemporaryWriter(std::string_view name, std::string_view file) {
    if (name.size() <= file.size() + kTempMarker.size() || name.substr(0, file.size()) != file ||
        name.substr(file.size(), kTempMarker.size()) != kTempMarker) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(file.size() + kTempMarker.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
    auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

bool ProcessAlive(pid_t pid) {
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string file = target.filename().string();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::optional<pid_t> writer = TemporaryWriter(name, file);
        if (!writer || ProcessAlive(*writer)) continue;
        // symlink_status: a link is never ours, whatever it points at.
        std::error_code typeError;
        if (!fs::is_regular_file(it->symlink_status(typeError))) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else if (errno != ENOENT) {
            Log::Warning("Could not remove the stale temporary file " + it->path().string() + ": " +
                         ErrnoText(errno));
        }
    }
    return removed;
}

std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern) {
    std::vector<std::string> names;
    const std::string glob = pattern.empty() ? std::string("*") : std::string(pattern);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        // A missing directory simply has no files, so it gives an empty list without a warning.
        if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            Log::Warning("Could not list " + dir + ": " + ec.message());
        }
        return {};
    }
    while (it != fs::directory_iterator()) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            std::string name = it->path().filename().string();
            // The pattern is matched against the bare name. With no flags set, "*" also matches
            // names that start with a dot.
            if (::fnmatch(glob.c_str(), name.c_str(), 0) == 0) names.push_back(std::move(name));
        }
        it.increment(ec);
        // Names found before the error are still returned, after a warning.
        if (ec) break;
    }
    if (ec) Log::Warning("Listing " + dir + " stopped early: " + ec.message());
    // The file system lists entries in no fixed order. Sorting compares bytes, so "map10" comes
    // before "map2".
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back((fs::path(dir) / name).string());
    return paths;
}

}  // namespace ty::files
