// The shipped characters as a player meets them: their art-kit parts load, and the hero's clips move the limbs
// (legs and the opposite arms in the walk, the axe arm over the shoulder in the swing). The goblin shares the
// hero's joints and clips, so it is the one a test can build without the game's components.
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/artkit/ArtKitContent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class ShippedCharacter : public TestWorld {
protected:
    void SetUp() override {
        RegisterRenderContent(Content());
        RegisterArtKitContent(Content());
        RegisterAnimationDataTypes(Content());
        RegisterAnimationComponents(Content().Components());
        GetEngine().AddSystem(std::make_unique<AnimationSystem>());
        const char* source = std::getenv("TALLOWMERE_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::filesystem::path content = std::filesystem::path(source) / "content";
        for (const char* folder : {"meshes", "anim", "templates/looks"}) {
            for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
                if (entry.is_regular_file()) AddFile(content, entry.path());   // skins keep theirs in folders
            }
        }
        AddFile(content, content / "materials" / "artkit.json");
        ASSERT_FALSE(Content().CompileAll());
    }

    void AddFile(const std::filesystem::path& content, const std::filesystem::path& file) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string name = file.lexically_relative(content).replace_extension().generic_string();
        ASSERT_FALSE(Content().AddSource(name, name + ".json", text)) << name;
    }

    // Where the limb points from its joint (it hangs straight down at rest): z forwards or back, y up or down.
    static Vector3 Reach(const Transform& t) { return t.LocalRotation() * Vector3(0.f, -1.f, 0.f); }
};

TEST_F(ShippedCharacter, GoblinHasABodyAHeadWithEyesLimbsAndAWeapon) {
    GameObject& goblin = Instantiate(*Content().FindTemplate("templates/looks/goblin"));
    for (const char* part : {"Model/Body", "Model/Head", "Model/LegL/Mesh", "Model/LegR/Mesh", "Model/ArmL/Mesh",
                             "Model/ArmR/Mesh", "Model/ArmR/Weapon"}) {
        const Transform* t = goblin.GetTransform().Find(part);
        ASSERT_NE(t, nullptr) << part;
        const MeshRenderer* renderer = t->GetGameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->GetMesh()) << part;
        EXPECT_GT(renderer->GetMesh()->TriangleCount(), 10u) << part;
    }
    // The head's eyes are dark boxes on its front (+z), so the face looks the way the character walks.
    const Mesh& head = *goblin.GetTransform().Find("Model/Head")->GetGameObject().GetComponent<MeshRenderer>()->GetMesh();
    EXPECT_GT(head.LocalBounds().Max().z, 0.29f);
}

TEST_F(ShippedCharacter, WalkSwingsLegsAndOppositeArmsAndTheSwingRaisesTheAxeArm) {
    GameObject& goblin = Instantiate(*Content().FindTemplate("templates/looks/goblin"));
    Transform& model = *goblin.GetTransform().Find("Model");
    Animator& animator = *model.GetGameObject().GetComponent<Animator>();
    const Transform &legL = *model.Find("LegL"), &legR = *model.Find("LegR"), &armL = *model.Find("ArmL"),
                    &armR = *model.Find("ArmR"), &body = *model.Find("Body");
    Frames(2);
    const float restBody = body.LocalPosition().y;

    animator.SetFloat(animator.ParameterId("speed"), 1.f);
    float lowest = restBody, highest = restBody;
    bool opposite = true;
    int strides = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        lowest = std::min(lowest, body.LocalPosition().y);
        highest = std::max(highest, body.LocalPosition().y);
        if (std::abs(Reach(legL).z) > 0.2f) {
            const bool legLForward = Reach(legL).z > 0;
            opposite = opposite && legLForward != (Reach(legR).z > 0) && legLForward == (Reach(armR).z > 0) &&
                       legLForward != (Reach(armL).z > 0);
            ++strides;
        }
    }
    EXPECT_GT(strides, 10) << "the legs swing";
    EXPECT_TRUE(opposite) << "each arm swings with the other side's leg";
    EXPECT_GT(highest - lowest, 0.03f) << "the body bobs with the steps";

    animator.SetFloat(animator.ParameterId("speed"), 0.f);
    animator.SetBool(animator.ParameterId("isAttacking"), true);
    Frames(2);
    EXPECT_GT(Reach(armR).y, 0.5f) << "the axe arm winds up over the shoulder";
    animator.SetBool(animator.ParameterId("isAttacking"), false);
    Frames(15);
    EXPECT_LT(Reach(armR).y, -0.8f) << "and comes down again";
}

}  // namespace
}  // namespace engine
