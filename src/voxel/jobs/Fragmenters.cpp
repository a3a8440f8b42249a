#include "voxel/jobs/Fragmenters.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/jobs/XorShift.h"

namespace ty {
namespace {

// Chunk layers are cleared, not filled, with empty voxels.
static_assert(emptyVoxel.color == 0 && emptyVoxel.active == 0 && emptyVoxel.normal == 0);

Vector3Int Coords(int index, Vector3Int size) { return VoxelData::To3D(index, size); }

// The filtered index list as an ordered sequence that supports "entry k" and
// "remove the first entry equal to i" in O(log n) instead of linear scans, with
// the same results.
class OrderedCells {
public:
    // Copies the list, so the source may be cleared or rewritten while this object lives.
    explicit OrderedCells(std::span<const int> cells)
        : cells_(cells.begin(), cells.end()), alive_(cells.size(), 1) {
        const int n = int(cells_.size());
        tree_.assign(size_t(n) + 1, 0);
        // Linear-time Fenwick build: each node is final when reached and passes its sum to its
        // parent. Four entries give nodes 1 to 4 the values 1, 2, 1, 4.
        for (int i = 1; i <= n; ++i) {
            tree_[i] += 1;
            const int up = i + (i & -i);
            if (up <= n) tree_[up] += tree_[i];
        }
        size_ = n;
        while (top_ * 2 <= n) top_ *= 2;
        // Slots grouped by cell index, each group in list order.
        slots_.resize(size_t(n));
        for (int i = 0; i < n; ++i) slots_[size_t(i)] = i;
        // The sort must be stable: equal cells have to stay in list order for RemoveFirst to take
        // the earliest one.
        std::stable_sort(slots_.begin(), slots_.end(),
                         [&](int a, int b) { return cells_[size_t(a)] < cells_[size_t(b)]; });
        // Records each group as a half-open range of slots_. For cells {7, 3, 7}, slots_ is {1, 0,
        // 2}, groupCell_ {3, 7}, groupNext_ {0, 1} and groupEnd_ {1, 3}.
        for (int k = 0; k < n; ++k) {
            const int cell = cells_[size_t(slots_[size_t(k)])];
            if (groupCell_.empty() || groupCell_.back() != cell) {
                groupCell_.push_back(cell);
                groupNext_.push_back(k);
                groupEnd_.push_back(k + 1);
            } else {
                groupEnd_.back() = k + 1;
            }
        }
    }

    int Size() const { return size_; }

    // The cell index of the k-th remaining entry, 0 <= k < Size().
    int At(int k) const {
        // Descends the tree to the largest prefix holding fewer than k + 1 live entries; the slot
        // after it is the answer. With four slots and slot 1 removed, k = 1 skips nodes 1 and 2
        // (one live entry), rejects node 3 and returns slot 2.
        int pos = 0, rest = k + 1;
        for (int step = top_; step > 0; step >>= 1) {
            const int next = pos + step;
            if (next < int(tree_.size()) && tree_[size_t(next)] < rest) {
                pos = next;
                rest -= tree_[size_t(next)];
            }
        }
        return cells_[size_t(pos)];  // pos is the 0-based slot of the wanted entry
    }

    // Removes the first remaining entry equal to `cell`; false when there is none.
    bool RemoveFirst(int cell) {
        const auto it = std::lower_bound(groupCell_.begin(), groupCell_.end(), cell);
        if (it == groupCell_.end() || *it != cell) return false;
        const size_t g = size_t(it - groupCell_.begin());
        // The cell was in the list, but all its entries are already taken.
        if (groupNext_[g] == groupEnd_[g]) return false;
        // Advancing groupNext_ makes the next call for this cell find its next duplicate.
        const int slot = slots_[size_t(groupNext_[g]++)];
        alive_[size_t(slot)] = 0;
        // Tree nodes are 1-based, hence slot + 1; the loop lowers every node whose range covers
        // the slot.
        for (int i = slot + 1; i < int(tree_.size()); i += i & -i) tree_[size_t(i)] -= 1;
        --size_;
        return true;
    }

    // The remaining entries, in order.
    void WriteTo(const NativeList<int>& list) const {
        list.Clear();
        for (size_t i = 0; i < cells_.size(); ++i)
            if (alive_[i]) list.Add(cells_[i]);
    }

private:
    std::vector<int> cells_;
    // Same information as the tree, kept flat so WriteTo can test a slot directly.
    std::vector<uint8_t> alive_;
    std::vector<int> tree_;  // Fenwick tree of alive slots, 1-based
    std::vector<int> slots_;
    // Parallel arrays, one element per distinct cell in ascending order, which the binary search
    // relies on.
    std::vector<int> groupCell_, groupNext_, groupEnd_;
    int size_ = 0;
    // Largest power of two not above the entry count: the first step of the descent in At.
    int top_ = 1;
};

}  // namespace

// Compacts in place: kept never passes i, so no unread entry is overwritten. Duplicates survive.
void KeepSolidCells(const NativeList<int>& list, const NativeArray<Voxel>& voxels) {
    const int n = list.Length(), cellCount = voxels.Length();
    int* cells = list.Data();
    const Voxel* grid = voxels.Data();
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const int c = cells[i];
        if (c >= 0 && c < cellCount && grid[c].IsSolid()) cells[kept++] = c;
    }
    list.Resize(kept);
}

std::vector<std::unique_ptr<VoxelData>> BuildBoxGrids(const NativeList<Voxel>& cells,
                                                      const NativeList<Vector3Int>& lengths,
                                                      const NativeArray<Color>& palette,
                                                      std::vector<Vector3>& positions) {
    std::vector<std::unique_ptr<VoxelData>> grids;
    positions.clear();
    const std::span<const Voxel> all = cells.AsSpan();
    size_t used = 0;
    // An unpaired last entry is ignored. The pair (2, 0, 1), (5, 3, 2) describes a 3 x 3 x 1 box
    // and consumes 9 cells.
    for (int k = 0; k + 1 < lengths.Length(); k += 2) {
        const Vector3Int lo = lengths[k], size = lengths[k + 1] - lo;
        // An empty box owns no cells, so skipping it leaves the read offset correct for the next
        // one.
        if (size.x <= 0 || size.y <= 0 || size.z <= 0) continue;
        const size_t count = size_t(size.x) * size_t(size.y) * size_t(size.z);
        // Once a box runs past the buffer, the offsets of later boxes cannot be trusted either, so
        // reading stops.
        if (used + count > all.size()) break;
        grids.push_back(std::make_unique<VoxelData>(all.subspan(used, count), palette, size));
        positions.push_back(lo.ToVector3());
        used += count;
    }
    return grids;
}

// Each chunk takes its cells out of the ordered list, so later origins are drawn from what is
// left. The draw order, origin first and then radius, is part of the result for a given seed.
void SphereFragmenterJob::Execute() const {
    outputFragments.Clear();
    outputLengths.Clear();
    KeepSolidCells(removedVoxels, voxels);
    const int total = removedVoxels.Length();
    if (total == 0) return;

    // Summed in 64 bits so that two large radii cannot overflow int.
    const float meanRadius = float(int64_t(sphereMin) + int64_t(sphereMax)) * 0.5f;
    // With 150 cells, radii 5 and 10 and a cover of 0.5, the mean is 7.5 and 10 chunks are wanted.
    const float wanted = fragmentCover * (float(total) / meanRadius);
    // Every chunk takes at least its origin cell, so more than `total` chunks never happen.
    const int chunks = wanted >= 1 ? (wanted >= float(total) ? total : int(wanted)) : 0;

    const Vector3Int size = indexLength;
    const Voxel* grid = voxels.Data();
    OrderedCells list(removedVoxels.AsSpan());
    XorShift32 rng(seed);
    for (int c = 0; c < chunks && list.Size() > 0; ++c) {
        const Vector3Int o = Coords(list.At(rng.NextInt(list.Size())), size);
        const int r = rng.NextInt(sphereMin, sphereMax);
        outputLengths.Add(o);
        // Offsets run from 0 to r, so a layer is r + 1 cells wide even though the r limit fills
        // less: r = 5 reaches dx = 2 in a layer 6 wide.
        const int side = r + 1;
        int layers = 0;
        for (int dz = 0; dz <= r; ++dz) {
            // Counted before it is known to hold anything, because its cells are appended either
            // way. The box depth must match the cells written, or BuildBoxGrids would read every
            // later box from the wrong offset.
            ++layers;
            bool solid = false;
            const int start = outputFragments.Length();
            // Cleared cells are empty voxels (all three bytes 0).
            outputFragments.Resize(start + side * side, NativeInit::Clear);
            // Fetched after the resize, which may move the buffer.
            Voxel* out = outputFragments.Data() + start;
            const int z = o.z + dz;
            for (int dy = 0; dy <= r && z < size.z; ++dy) {
                const int y = o.y + dy;
                if (y >= size.y) break;
                // dx^2 + dy^2 + dz^2 <= r and x inside the grid, both only up to some dx.
                const int rest = r - dy * dy - dz * dz;
                for (int dx = 0; dx * dx <= rest && o.x + dx < size.x; ++dx) {
                    const int index = VoxelData::To1D(o.x + dx, y, z, size);
                    // Cells that were not removed, or that an earlier chunk took, stay empty in
                    // this one.
                    if (!list.RemoveFirst(index)) continue;
                    out[dy * side + dx] = grid[index];
                    solid |= grid[index].IsSolid();
                }
            }
            // The first layer without a solid cell ends the chunk and stays in it as its last
            // layer. Layer 0 always passes, since the origin is itself a remaining solid cell.
            // Layers beyond the grid in z stay cleared and so end the chunk here too.
            if (!solid) break;
        }
        // The box may reach past the grid in x and y; those cells are just empty.
        outputLengths.Add(o + Vector3Int(r + 1, r + 1, layers));
    }
    list.WriteTo(removedVoxels);
}

// Fits one box around all removed cells and copies them into it; other cells inside the box are
// written as empty. Removed cells (1, 1, 0) and (3, 1, 0) give a 3 x 1 x 1 box reading solid,
// empty, solid.
void SingleFragmenterJob::Execute() const {
    outputFragments.Clear();
    outputLengths.Clear();
    KeepSolidCells(removedVoxels, voxels);
    const int n = removedVoxels.Length();
    if (n == 0) return;
    const Vector3Int size = indexLength;
    Vector3Int lo = Coords(removedVoxels[0], size), hi = lo;
    for (int i = 1; i < n; ++i) {
        const Vector3Int p = Coords(removedVoxels[i], size);
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    // hi is inclusive, hence the extra 1 on each axis.
    const Vector3Int box = hi - lo + Vector3Int(1, 1, 1);
    outputLengths.Add(lo);
    outputLengths.Add(hi + Vector3Int(1, 1, 1));

    // Membership by a mark per box cell: the box has to be written out anyway.
    std::vector<uint8_t> taken(size_t(box.x) * box.y * box.z, 0);
    for (int i = 0; i < n; ++i) {
        const Vector3Int p = Coords(removedVoxels[i], size) - lo;
        taken[size_t(VoxelData::To1D(p.x, p.y, p.z, box))] = 1;
    }
    // Can stay uninitialized because the loops below write every element.
    outputFragments.Resize(int(taken.size()), NativeInit::Uninitialized);
    Voxel* out = outputFragments.Data();
    const Voxel* grid = voxels.Data();
    size_t k = 0;
    for (int z = 0; z < box.z; ++z)
        for (int y = 0; y < box.y; ++y) {
            // Cells adjacent in x are adjacent in the flat grid, so one index per row is enough.
            const int row = VoxelData::To1D(lo.x, lo.y + y, lo.z + z, size);
            for (int x = 0; x < box.x; ++x, ++k) out[k] = taken[k] ? grid[row + x] : emptyVoxel;
        }
    // The single chunk took everything, so nothing is left over.
    removedVoxels.Clear();
}

// Draws a share of the cells without replacement and outputs their coordinates rather than voxels.
void VoxelFragmenterJob::Execute() const {
    outputFragments.Clear();
    KeepSolidCells(removedVoxels, voxels);
    const int total = removedVoxels.Length();
    float c = cover;
    // Written as a negated test because every comparison with NaN is false; a plain c > 1 would
    // let NaN through to the int cast.
    if (!(c <= 1)) c = 1;  // NaN included
    if (c < 0) c = 0;
    // Nearest integer, halves to the even neighbour.
    const float scaled = c * float(total);
    const float whole = std::floor(scaled);
    int count = int(whole);
    const float frac = scaled - whole;
    // 2.5 stays 2 because 2 is even, while 3.5 becomes 4.
    if (frac > 0.5f || (frac == 0.5f && (count & 1))) ++count;
    // float(total) can round up above 2^24: 16777219 becomes 16777220, which would draw more cells
    // than exist.
    count = std::min(count, total);

    std::vector<int> list(removedVoxels.AsSpan().begin(), removedVoxels.AsSpan().end());
    XorShift32 rng(seed);
    for (int i = 0; i < count; ++i) {
        const int k = rng.NextInt(int(list.size()));
        outputFragments.Add(Coords(list[size_t(k)], indexLength));
        // Erasing keeps the remaining order, which decides what later draws pick for a given seed;
        // swapping with the last entry would change the debris.
        list.erase(list.begin() + k);
    }
    removedVoxels.Clear();
    removedVoxels.AddRange(list);
}

FragmenterBase::FragmenterBase(JobSystem& jobs, const VoxelData& data)
    : removedVoxels(64), voxels(data.voxels.Length(), NativeInit::Clear), jobs_(jobs) {}

// Runs before the job's parameters are set and the job is scheduled. The grid copy has a fixed
// size, so one fragmenter serves just grids of the cell count it was built with.
void FragmenterBase::CopyInputs(const VoxelData& data, std::span<const int> removed) {
    TY_ASSERT(!dataDisposed, "fragmenter used after Dispose(); create a new one");
    TY_ASSERT(data.voxels.Length() == voxels.Length(),
              "fragmenter made for a grid of another size; create one per grid");
    // The previous run reads and rewrites these buffers, so it has to end before they are
    // refilled.
    handle.Complete();
    removedVoxels.Clear();
    removedVoxels.AddRange(removed);
    voxels.CopyFrom(data.voxels.AsSpan());
}

// Waits before releasing, since a running job still uses the buffers.
void FragmenterBase::DisposeAll() {
    handle.Complete();
    removedVoxels.Dispose();
    voxels.Dispose();
}

namespace {

// The fallback is one generator shared by all fragmenters that were given no Random, so they do
// not repeat each other's seeds. Its fixed start makes the sequence the same in each process.
uint32_t DrawSeed(Random* random) {
    static Random fallback(0x5eed);
    return XorShift32::SeedFromValue((random ? *random : fallback).value());
}

int ClampRadius(int r, const char* name) {
    const int clamped = std::clamp(r, 0, kMaxSphereFragmentRadius);
    if (clamped != r)
        Log::Warning(std::string("SphereFragmenterData.") + name + " " + std::to_string(r) +
                     " out of 0.." + std::to_string(kMaxSphereFragmentRadius) + "; using " +
                     std::to_string(clamped));
    return clamped;
}

}  // namespace

SphereFragmenter::SphereFragmenter(JobSystem& jobs, const VoxelData& data, Random* random)
    : FragmenterBase(jobs, data), outputFragments(256), outputLengths(8), random_(random) {
    job.removedVoxels = removedVoxels;
    job.voxels = voxels;
    job.outputFragments = outputFragments;
    job.outputLengths = outputLengths;
    job.indexLength = data.length;
}

void SphereFragmenter::StartFragmenting(const VoxelData& data, std::span<const int> removed,
                                        const FragmenterSettings& settings) {
    TY_ASSERT(std::holds_alternative<SphereFragmenterData>(settings),
              "SphereFragmenter needs SphereFragmenterData settings; pass the object's defaults");
    const auto& s = std::get<SphereFragmenterData>(settings);
    CopyInputs(data, removed);
    job.sphereMin = ClampRadius(s.minSphereRadius, "minSphereRadius");
    job.sphereMax = std::max(job.sphereMin, ClampRadius(s.maxSphereRadius, "maxSphereRadius"));
    job.fragmentCover = s.fragmentCover;
    job.seed = DrawSeed(random_);
    handle = jobs_.Schedule([j = job] { j.Execute(); });
}

// Blocks until the job is done. Just the palette is read from data; the voxels come from the copy
// taken at the start, so cells emptied since then still appear in the debris.
std::vector<std::unique_ptr<VoxelData>> SphereFragmenter::CreateFragments(
    const VoxelData& data, std::vector<Vector3>& positions) {
    handle.Complete();
    return BuildBoxGrids(outputFragments, outputLengths, data.palette, positions);
}

// The base goes first because it completes the job, which may still be writing to the output lists
// released below.
void SphereFragmenter::DisposeAll() {
    FragmenterBase::DisposeAll();
    outputFragments.Dispose();
    outputLengths.Dispose();
}

SingleFragmenter::SingleFragmenter(JobSystem& jobs, const VoxelData& data)
    : FragmenterBase(jobs, data), outputFragments(256), outputLengths(2) {
    job.removedVoxels = removedVoxels;
    job.voxels = voxels;
    job.outputFragments = outputFragments;
    job.outputLengths = outputLengths;
    job.indexLength = data.length;
}

void SingleFragmenter::StartFragmenting(const VoxelData& data, std::span<const int> removed,
                                        const FragmenterSettings&) {
    CopyInputs(data, removed);
    handle = jobs_.Schedule([j = job] { j.Execute(); });
}

std::vector<std::unique_ptr<VoxelData>> SingleFragmenter::CreateFragments(
    const VoxelData& data, std::vector<Vector3>& positions) {
    handle.Complete();
    return BuildBoxGrids(outputFragments, outputLengths, data.palette, positions);
}

void SingleFragmenter::DisposeAll() {
    FragmenterBase::DisposeAll();
    outputFragments.Dispose();
    outputLengths.Dispose();
}

VoxelFragmenter::VoxelFragmenter(JobSystem& jobs, const VoxelData& data, Random* random)
    : FragmenterBase(jobs, data), outputFragments(64), random_(random) {
    job.removedVoxels = removedVoxels;
    job.voxels = voxels;
    job.outputFragments = outputFragments;
    job.indexLength = data.length;
}

void VoxelFragmenter::StartFragmenting(const VoxelData& data, std::span<const int> removed,
                                       const FragmenterSettings& settings) {
    TY_ASSERT(std::holds_alternative<VoxelFragmenterData>(settings),
              "VoxelFragmenter needs VoxelFragmenterData settings; pass the object's defaults");
    CopyInputs(data, removed);
    job.cover = std::get<VoxelFragmenterData>(settings).cover;
    job.seed = DrawSeed(random_);
    handle = jobs_.Schedule([j = job] { j.Execute(); });
}

// Positions are cell coordinates in the grid, in the order they were drawn. The returned vector is
// always empty, so callers have to look at positions for the debris.
std::vector<std::unique_ptr<VoxelData>> VoxelFragmenter::CreateFragments(
    const VoxelData&, std::vector<Vector3>& positions) {
    handle.Complete();
    positions.clear();
    for (Vector3Int p : outputFragments.AsSpan()) positions.push_back(p.ToVector3());
    return {};
}

// As in the other wrappers, the base call must come first to end the job before its output is
// released.
void VoxelFragmenter::DisposeAll() {
    FragmenterBase::DisposeAll();
    outputFragments.Dispose();
}

}  // namespace ty
