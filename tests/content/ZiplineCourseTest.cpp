// The zipline course as the gameplay scene builds it: the chain, the templates and their tags, the
// tutorial zones, the finish and the panel's wiring.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "character/RagdollSetup.h"
#include "content/scenes/ZiplineCourse.h"
#include "content/scenes/ZiplineHurdles.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "shell/ui/AnimationControll.h"
#include "shell/flow/GameData.h"
#include "rope/DynamicRope.h"
#include "tests/support/GameScenes.h"
#include "zipline/HungHurdle.h"
#include "zipline/Smashable.h"
#include "zipline/SpawnHurrdles.h"
#include "zipline/Tutorial_Adapter.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace {

using hl::Vec3;

// Fixture that gives each test a newly loaded gameplay scene with level id 1, one frame into its
// life. The tests mostly read the built objects through zip and don't play the course; those that
// instantiate a template destroy their copy themselves.
class ZiplineCourseTest : public hl::test::GameScenesTest {
protected:
    void SetUp() override {
        GameScenesTest::SetUp();
        // Stored before the load, so that code reading the level while the scene starts already
        // finds the zipline.
        GameData::LevelId(1);
        engine.LoadSceneNow(2);
        engine.Tick(1.0f / 60.0f);
        zip = ZipLine_miniGame::Instance;
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use zip
        // without checking it.
        ASSERT_NE(zip, nullptr);
    }
    void TearDown() override {
        engine.Shutdown();
        GameScenesTest::TearDown();
        hl::PlayerPrefs::Close();
    }

    // Not owned: it points into the loaded scene and is of no use once TearDown has shut the
    // engine down.
    ZipLine_miniGame* zip = nullptr;
};

// The tag of a built object's trigger, and whether it carries one.
std::string TriggerTag(const hl::GameObject& root) {
    std::vector<hl::Collider*> colliders;
    root.GetComponentsInChildren(colliders, true);
    for (const hl::Collider* c : colliders) {
        // The tag is read from the object that holds the trigger, which may be a child of root.
        // The first trigger found decides.
        if (c->IsTrigger()) return c->GetGameObject().tag;
    }
    return "";
}

TEST_F(ZiplineCourseTest, SixOrMoreLinesFollowEachOtherEndToEndDownTheValley) {
    // Fatal, since the code below indexes the first line and takes the last.
    ASSERT_GE(zip->allRopes.size(), 6u);
    EXPECT_EQ(zip->RopesCount, static_cast<int>(zip->allRopes.size()));
    for (std::size_t i = 1; i < zip->allRopes.size(); ++i) {
        const Vec3 end = zip->allRopes[i - 1]->GetPositionAtCurve(false, 1.0f);
        const Vec3 start = zip->allRopes[i]->GetPositionAtCurve(false, 0.0f);
        EXPECT_LT(glm::length(end - start), 1e-3f) << "line " << i;
        EXPECT_LT(end.y, zip->allRopes[i - 1]->GetPositionAtCurve(false, 0.0f).y) << "each line runs downhill";
        EXPECT_NE(zip->allRopes[i]->GetGameObject().GetComponentInChildren<SpawnHurrdles>(true), nullptr);
    }
    // The tutorial line lies over the first line; the finish beyond the last line's end.
    EXPECT_LT(glm::length(zip->TutorialRope->GetPositionAtCurve(false, 1.0f) - zip->allRopes[0]->GetPositionAtCurve(false, 1.0f)),
              1e-3f);
    const Vec3 last = zip->allRopes.back()->GetPositionAtCurve(false, 1.0f);
    // Only z is compared, as the course advances along positive z.
    EXPECT_GT(zip->winningTrigger->Position().z, last.z);
    EXPECT_LT(glm::length(zip->currentPlayer->GetTransform().Position() - zip->allRopes[0]->GetPositionAtCurve(false, 0.0f)),
              1e-3f) << "the rider waits at the start";
}

TEST_F(ZiplineCourseTest, TheTemplatesAreFourObstaclesAPaneAndABoostLast) {
    const std::vector<hl::Prefab>& models = zip->HurrdlesModels;
    ASSERT_EQ(models.size(), 6u);
    std::map<std::string, int> tags;
    std::set<std::string> names;
    for (std::size_t i = 0; i < models.size(); ++i) {
        // A prefab is inspected through a live copy, which is destroyed at the end of each pass so
        // that the copies don't pile up in the scene.
        hl::GameObject* copy = models[i].Instantiate(nullptr);
        const HungHurdle* hung = copy->GetComponent<HungHurdle>();
        ASSERT_NE(hung, nullptr) << models[i].Name();
        const std::string tag = TriggerTag(*copy);
        ++tags[tag];
        names.insert(models[i].Name());
        // Checks both directions: a boost without the flag fails, and so does an obstacle or pane
        // that has it.
        EXPECT_EQ(hung->IsBoost, tag == "Boost") << models[i].Name();
        // For six templates this holds at i = 5, the last one.
        if (i + 1 == models.size()) {
            EXPECT_EQ(tag, "Boost") << "the rarest template is the boost";
        }
        hl::DestroyImmediate(copy);
    }
    // The three counts add up to the six templates, so none can carry another tag. A tag that
    // never came up reads as 0 here and fails the comparison.
    EXPECT_EQ(tags["Hurdle"], 4);
    EXPECT_EQ(tags["Normal"], 1);
    EXPECT_EQ(tags["Boost"], 1);
    // The set drops repeats, so equal sizes mean that no two templates share a name.
    EXPECT_EQ(names.size(), models.size());
}

TEST_F(ZiplineCourseTest, TheTutorialLineAsksForBothSidesAndThePanelIsWired) {
    std::vector<Tutorial_Adapter*> zones;
    zip->TutorialRope->GetGameObject().GetComponentsInChildren(zones, true);
    std::set<Indication_enum> sides;
    for (const Tutorial_Adapter* zone : zones) {
        sides.insert(zone->indication);
        EXPECT_EQ(zone->GetGameObject().tag, "Tutorial");
        EXPECT_EQ(TriggerTag(zone->GetGameObject()), "Tutorial");
    }
    // Several zones may ask for the same side, but both sides must occur. With no zones the set
    // stays empty and fails here, so the loop above can't pass by finding nothing.
    EXPECT_EQ(sides, (std::set<Indication_enum>{Indication_enum::Left, Indication_enum::Right}));

    // Fatal, because the lines below reach through several of these references.
    ASSERT_TRUE(zip->GamePanel && zip->BoostBar && zip->BoostFillBar && zip->LeftTutorial && zip->RightTutorial);
    EXPECT_TRUE(zip->BoostBar->GetTransform().IsChildOf(zip->GamePanel->GetTransform()));
    EXPECT_NE(zip->BoostBar->GetComponent<AnimationControll>(), nullptr) << "the bar closes as an animated panel";
    EXPECT_EQ(zip->BoostFillBar->type, hl::Image::Type::Filled);
    EXPECT_TRUE(zip->BoostParticles && zip->BoostParticles->GetTransform().ChildCount() > 0);
    EXPECT_TRUE(zip->BoostPickParticle);
    EXPECT_TRUE(zip->Confetti);
    const ZiplinePlayer& rider = *zip->currentPlayer;
    EXPECT_TRUE(rider.regdoll && rider.FinishCamAdapter && rider.ropeMidPoint);
    EXPECT_TRUE(rider.ropeMidPoint->IsChildOf(rider.GetTransform())) << "the lines' dip follows the rider";
    EXPECT_EQ(rider.GetGameObject().tag, "Player");
    EXPECT_TRUE(zip->Fog.Enable);
}

TEST_F(ZiplineCourseTest, ASmashedPaneTakesItsFrameAndWiresWithIt) {
    // Built directly by kind, so the test doesn't depend on where the pane stands among the
    // scene's templates.
    hl::GameObject* pane = content::HurdleTemplate(content::hurdles::Kind::Glass).Instantiate(nullptr);
    Smashable* smash = pane->GetComponentInChildren<Smashable>();
    ASSERT_NE(smash, nullptr);
    // Called by hand in place of a collision. No frame is ticked afterwards, so the parts must be
    // gone by the time the call returns.
    smash->Touched(zip->currentPlayer->GetGameObject());
    ASSERT_TRUE(smash->smashed);
    std::vector<hl::MeshRenderer*> shown;
    // With false, hidden parts are left out of the list, so whatever it holds is still on show. An
    // empty list is the pass, and each leftover is reported by name.
    pane->GetComponentsInChildren(shown, false);
    for (const hl::MeshRenderer* part : shown) ADD_FAILURE() << "still hangs there: " << part->GetGameObject().name;
    hl::DestroyImmediate(pane);
}

}  // namespace
