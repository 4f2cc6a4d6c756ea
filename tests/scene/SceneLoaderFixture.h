#pragma once

// The loader's tests: records of a scene file, and a document loaded from
// bytes with the messages it gave.

#include "scene/COskeltDoc.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <string_view>

inline constexpr std::string_view kPicture = "640 480";
inline constexpr std::string_view kMouse = "0.01 0.5";
inline constexpr std::string_view kSphere = "1 1 1 1 1 8 5 2";
inline constexpr std::string_view kManyPoints = "1 1 1 1 1 300 300 2"; // 360,600 points

class SceneLoader : public testing::Test {
protected:
    void Load(std::string_view bytes) { LoadScene(doc, bytes); }

    // The loaded scene must be the complete one: no message, no reason.
    void ExpectLoaded() {
        EXPECT_TRUE(host.messages.empty())
            << (host.messages.empty() ? "" : host.messages[0].detail.ToUtf8());
        EXPECT_TRUE(doc.GetLoadError().IsEmpty());
        EXPECT_EQ(doc.GetWireframeCount(), 7);
    }

    RecordingHost host;
    COskeltDoc doc;
};
