#include <gtest/gtest.h>

#include "content/GameLayers.h"
#include "content/Humanoid.h"
#include "game/ragdoll/RagdollSFX.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/physics/PhysicsWorld.h"
#include "voxel/data/VoxelParser.h"

using namespace ty;

TEST(CharacterSounds, EverySkinPlaysTheSameSynthesisedClips) {
    Engine e;
    VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
    content::RegisterGameLayers(e.layers());
    SoundSystem* sound = e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    PhysicsWorld::Get(e);
    std::vector<GameObject*> skins = content::CharacterTemplates(e);
    ASSERT_EQ(skins.size(), content::Skins().size());
    std::vector<RagdollSFX*> sfx;
    for (GameObject* t : skins) {
        sfx.push_back(t->GetComponentInChildren<RagdollSFX>(true));
        ASSERT_NE(sfx.back(), nullptr) << t->name;
        EXPECT_EQ(sfx.back()->_ahClips.size(), 3u);
    }
    for (size_t i = 1; i < sfx.size(); ++i) {
        EXPECT_EQ(sfx[i]->_ahClips, sfx[0]->_ahClips);
        EXPECT_EQ(sfx[i]->_bitClips, sfx[0]->_bitClips);
        EXPECT_EQ(sfx[i]->_boneClips, sfx[0]->_boneClips);
    }
    // Three cries, three hits, three cracks: synthesised once for all skins.
    EXPECT_EQ(sound->clips().size(), 9);
}
