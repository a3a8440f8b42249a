#pragma once
// Voxel sources: components beside a voxel object that make its grid and hand
// it over with AssignVoxelData before the object's first frame. A voxel
// object never loads a grid itself.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/math/Color.h"

namespace ty {

class VoxelObjBase;

class VoxDataProvider : public Component {
public:
    // The voxel object on the same scene object.
    Ref<VoxelObjBase> targetObj;

    // Looks the object up again; in editor mode clears it first.
    virtual void Load(bool editorMode);
    virtual void Clear();
    // Clears the object and loads the configured grid again.
    virtual void ResetVoxelObject();

    void Start() override;
    void VisitRefs(RefRemapper& r) override;

protected:
    void FindTarget();
};

// One model of a .vox file in the package data folder, through the manager's cache.
class VoxFileDataProvider : public Behaviour<VoxFileDataProvider, VoxDataProvider> {
public:
    // Relative to the package data folder, without ".vox".
    std::string modelPath;
    int modelIndex = 0;
    bool useModelCaching = true;

    void Load(bool editorMode) override;
    // Reads and parses the file over frames, then assigns the grid (no cache).
    Routine LoadFileUsingWebRequest();
};

// A solid cube of one colour.
class VoxCubeDataProvider : public Behaviour<VoxCubeDataProvider, VoxDataProvider> {
public:
    int cubeSize = 30;
    Color cubeColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Load(bool editorMode) override;
};

}  // namespace ty
