// The selector wheel's panel drawn open, the needle swinging: docs/wheel.png with
// RUNWAY_WRITE_DOCS set; RUNWAY_SHOTS_DIR=/tmp keeps it for a look otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/game_helper.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "scenes/content_tables.h"
#include "scenes/prefabs/choose_story_hub_prefab.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

// Draws the wheel without building a level: a tagged camera with a plain background, a bare level
// context and the panel are all the scene holds. The objects are made in one batch, whose block
// closes before the panel is opened and any frame runs. The picture is taken 0.9 seconds after
// opening, once the needle is known to be turning.
class StoryPictures : public test::PictureTest {
protected:
};

TEST_F(StoryPictures, TheWheelOpenWithItsNeedleSwinging) {
    RW_BACKEND_OR_SKIP(backend);
    // Declared outside the block because the panel is used after the batch has ended.
    ChooseStoryHub* hub = nullptr;
    {
        AwakeBatch batch(engine);
        SceneObject& camObj = engine.CreateObject("Main Camera");
        camObj.SetTag("MainCamera");
        Camera& camera = camObj.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.80f, 0.90f, 1.0f, 1};
        engine.CreateObject("Level").AddComponent<GameHelper>();
        hub = &MakeChooseStoryHub();
    }
    hub->Open();
    engine.RunSeconds(0.9f);
    // Fatal, so a needle at rest stops the test before it can write a misleading picture.
    ASSERT_TRUE(hub->isRotating);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("wheel.png")).width, 1080);
}

}  // namespace
}  // namespace rw
