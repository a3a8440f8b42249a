#pragma once
// Whole-file access for the persistent data directory and the asset folder.
// Writes are atomic: a reader sees the old file or the new one, never a part.
// Failures to write are logged as errors naming the path and the OS reason;
// reads stay quiet and report the reason through `error` when asked, since a
// missing file is often the expected answer. Safe from any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ty::files {

enum class ReadFailure { Missing, NotRegularFile, TooLarge, Failed };
struct ReadError {
    ReadFailure reason = ReadFailure::Failed;
    std::string text;  // the OS reason, the kind of file found or its size
};

inline constexpr size_t kNoSizeLimit = SIZE_MAX;

// nullopt when the path is not a readable regular file or holds more than
// `maxBytes`. Never blocks: the path is checked before it is opened, so a FIFO
// or a device is refused without reading from it.
std::optional<std::string> ReadText(const std::string& path, ReadError& error,
                                    size_t maxBytes = kNoSizeLimit);
std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = kNoSizeLimit);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error = nullptr,
                                              size_t maxBytes = kNoSizeLimit);
// The first `count` bytes of a regular file (fewer when it is shorter), so a
// format can be recognised before the whole file is read.
std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, size_t count,
                                             std::string* error = nullptr);

// Replaces the file whole; on failure the old file is left as it was and
// nothing else is left behind. The parent directory must exist.
bool WriteText(const std::string& path, std::string_view text);
bool WriteBytes(const std::string& path, std::span<const uint8_t> bytes);
// As WriteText, but quiet: the reason goes to `error` instead of the log, for
// callers that report a failure once in their own words.
bool TryWriteText(const std::string& path, std::string_view text, std::string* error);
// The folders the game writes into (the data and settings folders). A write to
// a path inside one of them, as written, is refused when the folder it would
// land in, links resolved, lies outside that root: a link placed in the data
// folder never carries a save elsewhere. A link in the file's own place is
// replaced, never written through, as any file is. Set once at start-up.
void ConfineWrites(std::vector<std::string> roots);
// Renames over `to` and flushes the rename to disk; false with the reason in
// `error` (not logged).
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

// True for a regular file (following symlinks), false for directories.
bool Exists(const std::string& path);
// Removes a regular file. False when there was none or it could not be removed
// (the latter is logged).
bool Delete(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the directory and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
// Renames `path` to `path` + "." + `tag` in its folder, adding "-2", "-3"...
// when that name is taken; never replaces anything. The new path, or nullopt
// with the reason in `error`.
std::optional<std::string> MoveAside(const std::string& path, std::string_view tag,
                                     std::string* error = nullptr);
// Removes what interrupted writes of `path` left behind: regular files named
// as the writers name their temporaries, whose writing process is gone.
// Returns how many were removed; failures are logged.
int RemoveStaleTemporaries(const std::string& path);
// Full paths of the regular files in `dir` whose names match the shell
// pattern (`*`, `?`, `[...]`; "" matches all), sorted by name. A missing
// directory has no files.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern);

}  // namespace ty::files
