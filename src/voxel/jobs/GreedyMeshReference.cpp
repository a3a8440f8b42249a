#include "voxel/jobs/GreedyMeshReference.h"

#include "voxel/data/VoxelData.h"
#include "voxel/jobs/MeshJob.h"

namespace ty::reference {
namespace {

void AddToMesh(GreedyMesherJob& job, Vector3 bottomLeft, Vector3 topLeft, Vector3 topRight,
               Vector3 bottomRight, Voxel voxel, Vector3 axisMask) {
    MeshStreams& out = *job.output;
    const int base = job.vertIndex;
    const int s = voxel.normal == 1 ? 1 : -1;
    for (int i : {base, base - s + 2, base + s + 2, base + 3, base + s + 1, base - s + 1})
        out.triangles.push_back(static_cast<uint32_t>(i));
    out.vertices.push_back(bottomLeft * job.inputTargetSize);
    out.vertices.push_back(bottomRight * job.inputTargetSize);
    out.vertices.push_back(topLeft * job.inputTargetSize);
    out.vertices.push_back(topRight * job.inputTargetSize);
    job.vertIndex = base + 4;
    const Color c = PaletteColor(job.inputPalette, voxel.color);
    for (int k = 0; k < 4; ++k) out.colors.push_back(c);
    const Vector3 n = axisMask * float(-s);
    for (int k = 0; k < 4; ++k) out.normals.push_back(n);
}

Vector3 ToFloat(const int p[3]) { return {float(p[0]), float(p[1]), float(p[2])}; }

}  // namespace

void GreedyMesherExecute(GreedyMesherJob& job) {
    job.output->Clear();
    job.vertIndex = 0;

    const Vector3Int length = job.inputSize;
    const int size[3] = {length.x, length.y, length.z};
    NativeArray<Voxel>& mask = job.mask;

    for (int d = job.startD; d < job.endD; ++d) {
        const int u = (d + 1) % 3;
        const int v = (d + 2) % 3;
        int x[3] = {0, 0, 0};
        int q[3] = {0, 0, 0};
        q[d] = 1;
        x[d] = -1;
        while (x[d] < size[d]) {
            int n = 0;
            for (x[v] = 0; x[v] < size[v]; ++x[v]) {
                for (x[u] = 0; x[u] < size[u]; ++x[u]) {
                    const Voxel a = x[d] >= 0
                                        ? job.inputVoxels[VoxelData::To1D(x[0], x[1], x[2], length)]
                                        : emptyVoxel;
                    const Voxel b = x[d] < size[d] - 1
                                        ? job.inputVoxels[VoxelData::To1D(x[0] + q[0], x[1] + q[1],
                                                                          x[2] + q[2], length)]
                                        : emptyVoxel;
                    if (a.IsSolid() == b.IsSolid()) {
                        mask[n] = emptyVoxel;
                    } else if (a.IsSolid()) {
                        mask[n] = Voxel(a.color, 0, 2);
                    } else {
                        mask[n] = Voxel(b.color, 0, 1);
                    }
                    ++n;
                }
            }
            ++x[d];

            n = 0;
            for (int j = 0; j < size[v]; ++j) {
                for (int i = 0; i < size[u];) {
                    if (mask[n].normal == 0 && mask[n].active == 0) {
                        ++i;
                        ++n;
                        continue;
                    }
                    const Voxel c = mask[n];
                    int w = 1;
                    while (i + w < size[u] && mask[n + w].Equals(c)) ++w;
                    int h = 1;
                    bool done = false;
                    while (j + h < size[v]) {
                        for (int k = 0; k < w; ++k) {
                            if (!mask[n + k + h * size[u]].Equals(c)) {
                                done = true;
                                break;
                            }
                        }
                        if (done) break;
                        ++h;
                    }
                    x[u] = i;
                    x[v] = j;
                    int du[3] = {0, 0, 0};
                    int dv[3] = {0, 0, 0};
                    du[u] = w;
                    dv[v] = h;
                    const Vector3 half(0.5f, 0.5f, 0.5f);
                    const Vector3 corner = ToFloat(x) - half;
                    AddToMesh(job, corner, corner + ToFloat(du), corner + ToFloat(du) + ToFloat(dv),
                              corner + ToFloat(dv), c, ToFloat(q));
                    for (int l = 0; l < h; ++l)
                        for (int k = 0; k < w; ++k) mask[n + k + l * size[u]] = emptyVoxel;
                    i += w;
                    n += w;
                }
            }
        }
    }
}

void WriteMesh(const MeshStreams& streams, Mesh& mesh, Vector3 bounds[2]) {
    mesh.vertices = streams.vertices;
    mesh.normals = streams.normals;
    mesh.colors = streams.colors;
    mesh.indices = streams.triangles;
    mesh.indexFormat = streams.vertices.size() < size_t(kMaxVerticesFor16BitIndices)
                           ? IndexFormat::UInt16
                           : IndexFormat::UInt32;
    mesh.subMeshes.assign(
        1, SubMeshDescriptor{0, static_cast<int>(mesh.indices.size()), MeshTopology::Triangles});
    Vector3 mn(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    Vector3 mx(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
    for (const Vector3& p : mesh.vertices) {
        mn.x = p.x < mn.x ? p.x : mn.x;
        mn.y = p.y < mn.y ? p.y : mn.y;
        mn.z = p.z < mn.z ? p.z : mn.z;
        mx.x = p.x > mx.x ? p.x : mx.x;
        mx.y = p.y > mx.y ? p.y : mx.y;
        mx.z = p.z > mx.z ? p.z : mx.z;
    }
    bounds[0] = mn + (mx - mn) * 0.5f;
    bounds[1] = mx - mn;
}

std::shared_ptr<Mesh> BuildMesh(const VoxelData& data, float objScale) {
    MeshStreams streams;
    GreedyMesherJob job;
    job.inputVoxels = data.voxels;
    job.inputPalette = data.palette;
    job.inputSize = data.length;
    job.inputTargetSize = objScale;
    job.output = &streams;
    job.mask =
        NativeArray<Voxel>(GreedyMesherJob::GetMaskLength(data.length), NativeInit::Uninitialized);
    GreedyMesherExecute(job);
    job.mask.Dispose();

    auto mesh = std::make_shared<Mesh>();
    Vector3 bounds[2];
    WriteMesh(streams, *mesh, bounds);
    mesh->bounds = Bounds(bounds[0], bounds[1]);
    mesh->MarkChanged();
    return mesh;
}

}  // namespace ty::reference
