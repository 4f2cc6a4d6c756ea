// The camera as JSON: written as the shortest reals that read back, read back
// bit for bit, and refused whole when any field will not do.

#include "view/CameraJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Camera state is turned into JSON text, read back into another camera and compared, both through
// getters and by writing it again. Writing again serves as the test for equality, since equal text
// means every written field agrees. The tests start from one known placement, a cube of side 2 in
// an 800 by 600 window, or from scenes near the limit of a double. Refused texts are made by
// replacing a single value in a good one, and each must give its own reason and leave the camera
// as it was.
Camera Placed() {
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(CSize(800, 600)));
    camera.Initialize({2, 2, 2});
    return camera;
}

// The half extent 1 over tan(15 degrees) gives zNear 3.732051 after rounding; distance adds half
// the depth, 1, and zFar adds one and a half depths, 3.
TEST(CameraJson, WritesThePlacedCameraAsTheManPageShowsIt) {
    EXPECT_EQ(CameraJson::Write(Placed()),
              "{\"rotation\": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], \"distance\": 4.732051, "
              "\"pan\": [0, 0], \"projection\": \"perspective\", \"zNear\": 3.732051, "
              "\"zFar\": 6.732051}");
}

TEST(CameraJson, ReadsBackWhatItWroteBitForBit) {
    Camera camera = Placed();
    camera.Turn(CPoint(0, 0), CPoint(37, -11), 0.01);
    // The distance grows by 200 / 120 * 0.7 = 1.1666..., which has no short decimal form and so
    // tests the digits written.
    camera.Wheel(-200, 0.7);
    camera.Pan(13, 4);
    // This comes before the change of projection because new clipping distances alone leave the
    // projection matrix as it was.
    camera.SetClippingDistances(0.3, 41.25);
    camera.SetOrthographic(true);
    const std::string text = CameraJson::Write(camera);

    // The text holds no viewport, yet the projection depends on its aspect, so the matrices can
    // only match if both cameras start with the same one.
    Camera read = Placed();
    std::string reason;
    ASSERT_TRUE(CameraJson::Read(text, read, reason)) << reason;
    EXPECT_EQ(read.GetSceneMatrix(), camera.GetSceneMatrix());
    EXPECT_EQ(read.GetProjection(), camera.GetProjection());
    EXPECT_EQ(CameraJson::Write(read), text);
    // The wheel's bound and the viewport are the camera's own.
    EXPECT_EQ(read.GetMinDistance(), Placed().GetMinDistance());
    EXPECT_EQ(read.GetViewport(), Placed().GetViewport());

    // From a picture's text, in any layout, other fields ignored.
    Camera fromPicture;
    // The quote and the backslash must come out escaped, and the byte 0xFF, which UTF-8 never
    // contains, as U+FFFD.
    const std::string picture = CameraJson::WritePicture(camera, "a \"b\"\\c\xff.txt");
    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    EXPECT_EQ(picture.rfind("{\"scene\": \"a \\\"b\\\"\\\\c\xEF\xBF\xBD.txt\", \"camera\": {", 0),
              0u);
    ASSERT_TRUE(CameraJson::Read(picture, fromPicture, reason)) << reason;
    EXPECT_EQ(CameraJson::Write(fromPicture), text);
    ASSERT_TRUE(CameraJson::Read("\n{ \"zFar\" : 9, \"zNear\":1,\"pan\":[ -1.5e0 ,2],\n"
                                 "\"projection\":\"perspective\",\"distance\":3,\"x\":[{}],"
                                 "\"rotation\":[[0,0,1],[0,1,0],[-1,0,0]]}\n",
                                 fromPicture, reason))
        << reason;
    EXPECT_EQ(fromPicture.GetPanX(), -1.5);
    EXPECT_EQ(fromPicture.GetRotation()[0][2], 1.0);
    // The previous read left this camera orthographic, so false shows that the field was applied.
    EXPECT_FALSE(fromPicture.IsOrthographic());
}

// The loader takes scenes up to the range of a double. Placed for one of them,
// the camera is written as JSON, and read back whenever its numbers are finite.
TEST(CameraJson, TheCameraOfAsLargeASceneAsTheLoaderTakesIsWrittenAsJson) {
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(CSize(800, 600)));
    camera.Initialize({2e306, 2e306, 2e306});
    const std::string text = CameraJson::Write(camera);
    Camera read;
    std::string reason;
    ASSERT_TRUE(CameraJson::Read(text, read, reason)) << reason << "\n" << text;
    EXPECT_EQ(CameraJson::Write(read), text);
    // Half the extent is 1e306, so zNear is about 3.73e306 and still finite.
    EXPECT_DOUBLE_EQ(read.GetZNear(), 1e306 / std::tan(Camera::kFieldOfView * 0.5));

    // Its clipping distances beyond the largest double: a number of JSON that
    // no camera takes, rather than "inf", which is none.
    camera.Initialize({1.6e308, 1.6e308, 1.6e308});
    const std::string beyond = CameraJson::Write(camera);
    EXPECT_EQ(beyond.find("inf"), std::string::npos) << beyond;
    EXPECT_NE(beyond.find("\"zNear\": 1e999"), std::string::npos) << beyond;
    EXPECT_FALSE(CameraJson::Read(beyond, read, reason));
}

TEST(CameraJson, RefusesWhatWillNotDoAndChangesNothing) {
    const std::string good = CameraJson::Write(Placed());
    const auto with = [&](const std::string& field, const std::string& value) {
        // The two quotes, the colon and the blank add 4 to the name's length: for "pan", 7
        // characters lead to the opening bracket.
        const std::size_t at = good.find("\"" + field + "\": ") + field.size() + 4;
        // Arrays hold commas of their own, so they end at their closing brackets; a plain value
        // ends before the next comma, or before the brace for zFar, the last field.
        const std::size_t end = field == "rotation" ? good.find("]]", at) + 2
                                : field == "pan"    ? good.find(']', at) + 1
                                                    : good.find_first_of(",}", at);
        return good.substr(0, at) + value + good.substr(end);
    };
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "the text is no JSON object"},
        {"camera", "the text is no JSON object"},
        {"[1, 2]", "the text is no JSON object"},
        {good + "x", "the text is no JSON object"},
        {good.substr(0, good.size() - 1), "the text is no JSON object"},
        {"{\"a\": [[[[[[[[[[[1]]]]]]]]]]]}", "the text is no JSON object"},
        {std::string(70000, ' ') + good, "the text is too long for a camera"},
        {"{}", "\"rotation\" must be three rows of three numbers"},
        {with("rotation", "[[1, 0, 0], [0, 1, 0]]"),
         "\"rotation\" must be three rows of three numbers"},
        {with("rotation", "[[1, 0, 0], [0, 1, 0], [0, 0, \"1\"]]"),
         "\"rotation\" must be three rows of three numbers"},
        {with("rotation", "[[2, 0, 0], [0, 1, 0], [0, 0, 1]]"), "\"rotation\" is no rotation"},
        {with("rotation", "[[1, 0, 0], [0, 1, 0], [0, 0, -1]]"), "\"rotation\" is no rotation"},
        // Rows a hundredth of a radian from right angles: a sheared view.
        {with("rotation", "[[1, 0, 0], [0, 1, 0.01], [0, 0, 1]]"), "\"rotation\" is no rotation"},
        {with("distance", "\"4\""), "\"distance\" must be a number"},
        {with("distance", "-1"), "\"distance\" must be positive"},
        {with("distance", "0"), "\"distance\" must be positive"},
        {with("distance", "1e999"), "\"distance\" must be a number"},
        {with("pan", "[0]"), "\"pan\" must be two numbers"},
        {with("projection", "\"fisheye\""),
         "\"projection\" must be \"perspective\" or \"orthographic\""},
        {with("zNear", "0"), "zNear must be positive"},
        {with("zFar", "3.732051"), "zFar must be greater than zNear"},
        {with("zFar", "null"), "\"zFar\" must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        Camera camera = Placed();
        // The good text has a pan of 0, so a read that stored the pan before refusing a later
        // field would show up here.
        camera.Pan(3, 3);
        const std::string before = CameraJson::Write(camera);
        std::string reason;
        EXPECT_FALSE(CameraJson::Read(c.text, camera, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(CameraJson::Write(camera), before);
    }
}

} // namespace
