#pragma once
// The .replay file: a fixed header (magic, version, sizes, a CRC-32 of the
// payload) and the recording in little-endian binary. Decoding checks every
// count against the bytes left, so a corrupt, truncated or foreign file is
// refused with one line and never read past its end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/replay/ReplayData.h"

namespace ty::replay {

// 2: score events say where their points came from; sound events and the clip table.
// 3: fragment events carry the fragment's cells; cells lost to isolation are events.
inline constexpr uint16_t kFileVersion = 3;
inline constexpr size_t kHeaderBytes = 32;
// Well above a capped run; anything larger is not ours.
inline constexpr size_t kMaxFileBytes = size_t{512} << 20;

std::vector<uint8_t> Encode(const Recording& r);
// nullopt with the reason (one line) in `error`.
std::optional<Recording> Decode(std::span<const uint8_t> bytes, std::string& error);

uint32_t Crc32(std::span<const uint8_t> bytes);

// Atomic write; false with the reason in `error`.
bool Save(const std::string& path, const Recording& r, std::string& error);
std::optional<Recording> Load(const std::string& path, std::string& error);

// "<scene> <YYYY-MM-DD HH-MM-SS>.replay": no colons, so the name works on every file system.
std::string FileName(const std::string& scene, int year, int month, int day, int hour, int minute,
                     int second);
// The same for a local time in seconds since 1970 (WallClock's reading).
std::string FileNameAt(const std::string& scene, int64_t localSeconds);

// Writes `r` as "replays/<scene> <date>.replay" under the data directory, creating the
// folder; the path written, or nullopt with the reason in `error`.
std::optional<std::string> SaveInDataDir(const std::string& persistentDataDir, const Recording& r,
                                         int64_t localSeconds, std::string& error);

}  // namespace ty::replay
