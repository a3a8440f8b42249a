#pragma once
// Map names: the three classes the library sorts files into, the check a
// typed name must pass before it becomes a file name, and a free name for an
// imported map. Names here are without the ".level" extension unless a
// function says otherwise.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ty {

// Decided on the lower-cased name: "modified" anywhere makes it Modified (also
// when it holds "default" too), else "default" makes it Default.
enum class MapNameClass { Default, Modified, Own };

MapNameClass ClassifyMapName(std::string_view name);
// True for shipped names (Default and Modified).
bool IsContainsDefaultType(std::string_view fileName);

inline constexpr size_t kMaxMapNameLength = 64;  // code points

// Why the player may not save under `name`, or nullopt when it is fine. The
// name only ever becomes one file inside the scene's folder, so anything that
// could reach past it (separators, "..", control characters) is refused.
std::optional<std::string> CheckMapName(std::string_view name);

// The map name of a listed file name: every ".level" in it removed, as the
// file lists show their rows.
std::string MapNameOfFile(std::string_view fileName);

// A name for an imported map that passes CheckMapName and is not in `taken`:
// `wanted` with the shipped words and unsafe characters taken out, then
// "Name (2)", "Name (3)"... when it is taken. Never a shipped name.
std::string FreeMapName(std::string_view wanted, const std::vector<std::string>& taken);

}  // namespace ty
