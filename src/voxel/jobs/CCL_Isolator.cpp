#include "voxel/jobs/CCL_Isolator.h"

#include <memory>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"

namespace ty {
namespace {

using Origin = IsoSettings::IsolationOrigin;

// Calls f(index) for every cell on the anchor face of `origin` (none for None).
template <class F>
void ForEachFaceCell(Origin origin, Vector3Int s, F f) {
    int axis = -1, at = 0;
    switch (origin) {
        case Origin::XPos:
            axis = 0, at = s.x - 1;
            break;
        case Origin::XNeg:
            axis = 0, at = 0;
            break;
        case Origin::YPos:
            axis = 1, at = s.y - 1;
            break;
        case Origin::YNeg:
            axis = 1, at = 0;
            break;
        case Origin::ZPos:
            axis = 2, at = s.z - 1;
            break;
        case Origin::ZNeg:
            axis = 2, at = 0;
            break;
        default:
            return;
    }
    Vector3Int lo(0, 0, 0), hi = s;
    lo[axis] = at;
    hi[axis] = at + 1;
    for (int z = lo.z; z < hi.z; ++z)
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) f(VoxelData::To1D(x, y, z, s));
}

constexpr int kLabelCount = 1 << 16;

}  // namespace

// The scan of the reference, with each label number standing for the set of cells
// that currently carry it. A cell keeps the set it joined; relabelling l to m joins
// l's set to m's and frees number l, which a wrapped counter may hand out again
// (to a fresh set, or to the set still holding that number). Cells whose number is
// 0 (counter wrap) join nothing: they read as empty to later cells, as in the scan.
class NumberSets {
public:
    explicit NumberSets(uint16_t first) : next_(first), setOf_(kLabelCount, -1) {
        parent_.reserve(1024);
        number_.reserve(1024);
    }

    int32_t Find(int32_t v) {
        int32_t* p = parent_.data();
        while (p[v] != v) {
            p[v] = p[p[v]];
            v = p[v];
        }
        return v;
    }

    // The set of a solid cell whose numbered neighbours (-1 = none) are not all in
    // one set already.
    [[gnu::noinline]] int32_t Join(int32_t a, int32_t b, int32_t c) {
        if ((a & b & c) < 0) return Fresh();
        const int32_t any = b >= 0 ? b : (a >= 0 ? a : c);
        if ((a < 0 || a == any) && (c < 0 || c == any)) return any;
        const int32_t ra = a >= 0 ? Find(a) : -1;
        const int32_t rb = b >= 0 ? Find(b) : -1;
        const int32_t rc = c >= 0 ? Find(c) : -1;
        int32_t best = ra;
        if (rb >= 0 && rb != best && (best < 0 || number_[rb] < number_[best])) best = rb;
        if (rc >= 0 && rc != best && (best < 0 || number_[rc] < number_[best])) best = rc;
        JoinInto(ra, best);
        JoinInto(rb, best);
        JoinInto(rc, best);
        return best;
    }

    // Takes over a scan that ran on numbers until the counter wrapped: every number
    // from `first` up was handed out once, and `parent` is their union-find.
    void Adopt(const std::vector<uint16_t>& parent, uint16_t first) {
        parent_.clear();
        number_.clear();
        for (int v = first; v < kLabelCount; ++v) {
            const int32_t id = v - first;
            parent_.push_back(int32_t(parent[size_t(v)]) - first);
            number_.push_back(uint16_t(v));
            setOf_[size_t(v)] = parent[size_t(v)] == v ? id : -1;
        }
        next_ = 0;
    }

    int Count() const { return int(parent_.size()); }
    uint16_t Number(int32_t root) const { return number_[size_t(root)]; }

private:
    int32_t Fresh() {
        const uint16_t v = next_++;
        if (v == 0) return -1;
        int32_t set = setOf_[v];
        if (set < 0) {
            set = int32_t(parent_.size());
            parent_.push_back(set);
            number_.push_back(v);
            setOf_[v] = set;
        }
        return set;
    }
    void JoinInto(int32_t r, int32_t best) {
        if (r < 0 || r == best || parent_[r] != r) return;
        setOf_[number_[r]] = -1;
        parent_[r] = best;
    }

    uint16_t next_;
    std::vector<int32_t> parent_;
    std::vector<uint16_t> number_;  // a root's label number
    std::vector<int32_t> setOf_;    // live root per number
};

// Until the counter wraps, every number is handed out once, so a number names its
// set for good: the scan runs on the label array itself with a union-find over
// numbers (`parent`). Returns the cell count when done, else the first cell that
// would take number 0; the cells before it then hold their numbers unresolved.
int LabelBeforeWrap(const Voxel* in, uint16_t* out, Vector3Int s, Origin origin,
                    std::vector<uint16_t>& parent) {
    const int X = s.x, Y = s.y, Z = s.z, layer = X * Y, n = layer * Z;
    parent.assign(kLabelCount, 0);
    uint16_t* p = parent.data();
    uint32_t next = origin != Origin::None ? 2 : 1;
    auto find = [p](uint16_t v) {
        while (p[v] != v) {
            p[v] = p[p[v]];
            v = p[v];
        }
        return v;
    };
    const std::vector<uint16_t> none(size_t(X), 0);
    for (int z = 0; z < Z; ++z) {
        for (int y = 0; y < Y; ++y) {
            const int row = (y + z * Y) * X;
            const Voxel* cells = in + row;
            uint16_t* label = out + row;
            const uint16_t* below = y ? label - X : none.data();
            const uint16_t* behind = z ? label - layer : none.data();
            uint16_t b = 0;  // the cell at x - 1
            for (int x = 0; x < X; ++x) {
                if (!cells[x].IsSolid()) {
                    label[x] = b = 0;
                    continue;
                }
                const uint16_t a = below[x], c = behind[x];
                if (a == b && c == b && b != 0) {  // inside a block
                    label[x] = b;
                    continue;
                }
                if ((a | b | c) == 0) {
                    if (next >= uint32_t(kLabelCount)) return row + x;
                    p[next] = uint16_t(next);
                    label[x] = b = uint16_t(next++);
                    continue;
                }
                const uint16_t ra = a ? find(a) : 0, rb = b ? find(b) : 0, rc = c ? find(c) : 0;
                uint16_t m = 0xFFFF;
                if (ra) m = ra;
                if (rb && rb < m) m = rb;
                if (rc && rc < m) m = rc;
                if (ra) p[ra] = m;
                if (rb) p[rb] = m;
                if (rc) p[rc] = m;
                label[x] = b = m;
            }
        }
    }
    std::vector<uint16_t> table(static_cast<size_t>(next));
    for (uint32_t v = 0; v < next; ++v) table[v] = v ? find(uint16_t(v)) : 0;
    if (origin != Origin::None) {
        std::vector<uint8_t> anchored(kLabelCount, 0);
        ForEachFaceCell(origin, s, [&](int f) {
            if (in[f].IsSolid()) anchored[table[out[f]]] = 1;
        });
        for (uint16_t& v : table)
            if (anchored[v]) v = 1;
    }
    for (int k = 0; k < n; ++k) out[k] = table[out[k]];
    return n;
}

void CCL_Job::Execute() const {
    const Vector3Int s = length;
    const int X = s.x, Y = s.y, Z = s.z;
    if (X <= 0 || Y <= 0 || Z <= 0) return;
    const int layer = X * Y, n = layer * Z;
    TY_ASSERT(inputVoxels.Length() >= n && labeling.Length() >= n,
              "CCL_Job needs a grid and a label array of length.x * length.y * length.z cells");
    const Voxel* in = inputVoxels.Data();
    uint16_t* out = labeling.Data();
    const uint16_t first = originType != Origin::None ? 2 : 1;
    std::vector<uint16_t> parent16;
    const int stop = LabelBeforeWrap(in, out, s, originType, parent16);
    if (stop >= n) return;

    // The counter wraps: numbers no longer name sets, so every cell records its set.
    // The scan goes on from where it stopped, number v's set taking id v - first.
    std::unique_ptr<int32_t[]> cellSets(new int32_t[size_t(n)]);
    int32_t* cs = cellSets.get();  // -1: number 0
    NumberSets sets(first);
    sets.Adopt(parent16, first);
    for (int k = 0; k < stop; ++k) cs[k] = out[k] ? int32_t(out[k]) - first : -1;

    // Rows on the grid's low faces read their missing neighbours from a row of -1.
    const std::vector<int32_t> none(size_t(X), -1);
    for (int z = stop / layer; z < Z; ++z) {
        for (int y = z == stop / layer ? (stop % layer) / X : 0; y < Y; ++y) {
            const int row = (y + z * Y) * X;
            const Voxel* cells = in + row;
            int32_t* set = cs + row;
            const int32_t* below = y ? set - X : none.data();
            const int32_t* behind = z ? set - layer : none.data();
            const int x0 = row <= stop && stop < row + X ? stop - row : 0;
            int32_t b = x0 ? set[x0 - 1] : -1;  // the cell at x - 1
            for (int x = x0; x < X; ++x) {
                if (!cells[x].IsSolid()) {
                    set[x] = b = -1;
                    continue;
                }
                const int32_t a = below[x], c = behind[x];
                if (!(a == b && c == b && b >= 0)) b = sets.Join(a, b, c);  // else: inside a block
                set[x] = b;
            }
        }
    }

    // Final numbers per set, then the anchor face turns every number it touches into 1.
    // Entry 0 of the table stands for the cells numbered 0 (empty ones included).
    std::vector<uint16_t> table(size_t(sets.Count()) + 1, 0);
    uint16_t* finalNumber = table.data() + 1;
    for (int k = 0; k < sets.Count(); ++k) finalNumber[k] = sets.Number(sets.Find(k));
    if (originType != Origin::None) {
        std::vector<uint8_t> anchored(kLabelCount, 0);
        ForEachFaceCell(originType, s, [&](int f) {
            if (in[f].IsSolid()) anchored[finalNumber[cs[f]]] = 1;
        });
        for (uint16_t& v : table)
            if (anchored[v]) v = 1;
    }
    for (int k = 0; k < n; ++k) out[k] = finalNumber[cs[k]];
}

void VoxelOverride::Execute() const {
    TY_ASSERT(voxels && voxels->voxels.Length() == data.Length(),
              "VoxelOverride needs a grid and one label per grid cell");
    const uint16_t* labels = data.Data();
    for (int i = 0, n = data.Length(); i < n; ++i)
        if (labels[i] > 1) voxels->EmptyCell(i);
}

CCL_Isolator::CCL_Isolator(JobSystem& jobs, IsoSettings::IsolationOrigin originType,
                           const VoxelData& data)
    : voxelNative(data.voxels.Length(), NativeInit::Uninitialized),
      labelingNative(data.voxels.Length(), NativeInit::Clear),
      jobs_(jobs) {
    cclJob.length = data.length;
    cclJob.inputVoxels = voxelNative;
    cclJob.labeling = labelingNative;
    cclJob.originType = originType;
}

void CCL_Isolator::Begin(const VoxelData& data) {
    if (dataDisposed) return;
    TY_ASSERT(data.voxels.Length() == voxelNative.Length(),
              "CCL_Isolator made for a grid of another size; create one per grid");
    handle.Complete();  // a run still in flight must not read the copy being replaced
    voxelNative.CopyFrom(data.voxels.AsSpan());
    handle = jobs_.Schedule([job = cclJob] { job.Execute(); });
}

const NativeArray<uint16_t>& CCL_Isolator::GetResults() {
    handle.Complete();
    return labelingNative;
}

void CCL_Isolator::DisposeAll() {
    handle.Complete();
    voxelNative.Dispose();
    labelingNative.Dispose();
}

}  // namespace ty
