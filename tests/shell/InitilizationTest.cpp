/*
 * Loads a scene that creates an Initilization object twice and checks that singleTone still refers
 * to the first instance and that a single object of that name remains.
 */
#include "shell/flow/Initilization.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(InitilizationTest, TheFirstInstanceSurvivesLoadsAndALaterOneRemovesItself) {
    hl::PlayerPrefs::OpenInMemory();
    hl::test::TestEngine engine;
    engine.RegisterScene(0, "splash",
                         [] { hl::GameObject::Create("Initilization")->AddComponent<Initilization>(); });
    engine.LoadSceneNow(0);
    Initilization* first = Initilization::singleTone;
    ASSERT_NE(first, nullptr);
    engine.LoadSceneNow(0);
    // The frame gives the later copy the chance to remove itself before the objects are counted.
    engine.Tick(0.1f);
    EXPECT_EQ(Initilization::singleTone.Get(), first);
    std::vector<hl::GameObject*> copies;
    for (const auto& object : engine.Objects()) {
        if (object->name == "Initilization") copies.push_back(object.get());
    }
    EXPECT_EQ(copies.size(), 1u);
    hl::PlayerPrefs::Close();
}

}  // namespace
