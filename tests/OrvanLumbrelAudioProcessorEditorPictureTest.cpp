#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "ReferencePicture.h"

namespace
{
    class OrvanLumbrelAudioProcessorEditorPictureTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    };
} // namespace

//==============================================================================
// Any change to the window must leave its start-size picture as it is, pixel for pixel.
TEST_F (OrvanLumbrelAudioProcessorEditorPictureTest, StartSizeWindowMatchesItsReferencePicture)
{
    openWindow();
    tick();
    const auto image = render();

    if (testing_helpers::regeneratingReferencePictures())
    {
        ASSERT_TRUE (testing_helpers::writeReferencePicture (image, windowAtRest));
        GTEST_SKIP() << "wrote " << windowAtRest;
    }

    testing_helpers::expectReferencePicture (image, windowAtRest, windowAtRest);
}
