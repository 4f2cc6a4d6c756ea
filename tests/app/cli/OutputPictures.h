#pragma once

// What the tests of --output's camera compare: the program's picture of the
// example and the view's own.

#include "tests/app/ProgramRun.h"
#include "tests/support/PixelPicture.h"
#include "tests/view/ViewTestSupport.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline const std::string kExample = OSKELT_EXAMPLES_DIR "/three-spheres.txt";

// The picture of a view after its paint, in the format of the files read.
inline QImage PictureOf(ViewFixture& f) {
    f.Paint();
    return pixel::Of(f.view.GetPicture().GetImage());
}

inline QImage ReadPicture(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// The example written by --output with steps, to a file of the test's own.
inline QImage Written(const std::vector<std::string>& steps, const std::string& suffix) {
    const std::string out = TestFilePath(suffix);
    const ProgramRun run = RunOutput(out, steps, kExample);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadPicture(out);
}
