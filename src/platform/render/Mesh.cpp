/*
 * Stamps a mesh with a number from one process-wide counter at each content change, so a cached
 * copy is checked by comparing a single integer.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace ty {
namespace {
uint64_t NextVersion() {
    static std::atomic<uint64_t> counter{0};
    // The first number handed out is 1, so a cache entry that starts at 0 cannot match a real
    // mesh.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

Mesh::Mesh() : version(NextVersion()) {}

void Mesh::MarkChanged() { version = NextVersion(); }

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    indexFormat = IndexFormat::UInt16;
    bounds = Bounds();
    MarkChanged();
}

}  // namespace ty
