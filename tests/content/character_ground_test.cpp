// The character's ground is every layer but ragdolls: bones lying about (its clones',
// a finished run's) are passed through, not stood on.
#include <gtest/gtest.h>

#include "FlatYard.h"
#include "content/GameLayers.h"
#include "platform/movement/WalkerController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty::testing {
namespace {

TEST_F(FlatYard, TheCharacterStandsOnAShelfButNotOnABoneOfTheSameSize) {
    struct Case {
        const char* layer;
        bool standsOnIt;
    };
    for (const Case c : {Case{"Default", true}, Case{"Ragdoll", false}}) {
        GameObject* shelf = e.CreateGameObject(std::string("Shelf on ") + c.layer);
        shelf->layer = content::GameLayer(e, c.layer);
        shelf->transform().setPosition({0, 1.9f, 0});
        shelf->AddComponent<BoxCollider>()->setSize({3, 0.2f, 3});
        GameObject* root = gm().currentPlayer.get();
        root->transform().setPosition({0, 2.0f, 0});
        root->GetComponent<Rigidbody>()->setVelocity({});
        WalkerController* walker = root->GetComponent<WalkerController>();
        // Feet on the top face: ground at once, or not at all.
        Frames(1);
        EXPECT_EQ(walker->isGrounded(), c.standsOnIt) << c.layer;
        Frames(20);
        const float y = root->transform().position().y;
        if (c.standsOnIt) {
            EXPECT_TRUE(walker->isGrounded()) << c.layer;
            EXPECT_NEAR(y, 2.0f, 0.05f) << c.layer;
        } else {
            EXPECT_LT(y, 1.5f) << c.layer;
        }
        e.Destroy(shelf);
        Frames(1);
    }
}

}  // namespace
}  // namespace ty::testing
