#pragma once
// Base of every wrapper that owns native buffers and job handles. Dispose()
// runs DisposeAll() once; DisposeAll() completes the wrapper's pending jobs and
// then frees its buffers. A base destructor cannot reach the override, so every
// concrete wrapper calls Dispose() from its own destructor.
namespace ty {

class VoxelJob {
public:
    VoxelJob() = default;
    VoxelJob(const VoxelJob&) = delete;
    VoxelJob& operator=(const VoxelJob&) = delete;
    virtual ~VoxelJob() = default;

    // Main thread only. Later calls do nothing.
    virtual void Dispose() {
        if (dataDisposed) return;
        dataDisposed = true;
        DisposeAll();
    }

    bool dataDisposed = false;

protected:
    virtual void DisposeAll() {}
};

// Disposes what `owner` holds (a wrapper or a grid), if anything, and lets it go.
template <class Owner>
void DisposeAndReset(Owner& owner) {
    if (!owner) return;
    owner->Dispose();
    owner.reset();
}

}  // namespace ty
