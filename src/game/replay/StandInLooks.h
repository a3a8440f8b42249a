#pragma once
// Gives the playback stand-ins the looks of the scene objects they were recorded
// from: each stand-in takes copies of the meshes of the nearest unclaimed object of
// its name in the freshly opened scene, and that object's own meshes are hidden so
// it is not seen twice. Bodies born during the run (fragments) have no such object
// and stay unseen.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace ty::replay {

class StandInLooks {
public:
    // `bodyNames`: the names of the recording's bodies that move.
    explicit StandInLooks(const std::vector<std::string>& bodyNames)
        : bodyNames_(bodyNames.begin(), bodyNames.end()) {}

    // Claims looks for the stand-ins added under `stage` since the last call. The
    // scene's objects are gathered on the first call, so let the scene run a few frames
    // before it (its characters are spawned by then).
    void Dress(Engine& engine, Transform& stage);
    int dressed() const { return dressed_; }

private:
    struct Piece {
        std::shared_ptr<Mesh> mesh;
        Material material;
        bool castShadows = true;
        Vector3 offset;  // from the owner, in the owner's unscaled frame
        Quaternion turn;
        Vector3 scale;
        Ref<GameObject> original;  // whose renderer is hidden once claimed
    };
    struct Candidate {
        std::string name;
        Vector3 position;
        std::vector<Piece> pieces;
        bool claimed = false;
    };
    void Gather(Engine& engine, Transform& stage);

    std::unordered_set<std::string> bodyNames_;
    bool gathered_ = false;
    int seen_ = 0;  // stage children looked at so far
    int dressed_ = 0;
    std::vector<Candidate> candidates_;
};

}  // namespace ty::replay
