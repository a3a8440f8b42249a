#pragma once
// The game's three writers (settings, a map, the analytics events) saving
// generation after generation, for tests that kill them at random, and the
// check of what is left. Each generation's content follows from its number,
// so the check tells a whole file of some generation from a torn or mixed one.
#include <iosfwd>

namespace ty {
struct DataPaths;
}

namespace ty::content {

// Saves until killed, starting after the generation on disk; returns 1 (with
// the reason on `err`) only when a save fails.
int SaveStressWrite(const DataPaths& paths, std::ostream& err);
// Reads every file the way the next start does: 0 when each is one
// generation's content, whole (a summary line on `out`), else 1 and the reason.
int SaveStressCheck(const DataPaths& paths, std::ostream& out, std::ostream& err);

}  // namespace ty::content
