#include <QApplication>
#include <gtest/gtest.h>

// Widget and drawing tests run on Qt's offscreen platform unless the caller
// chose another (the end-to-end test runs under a real X server).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
