// The file watcher: one call for each burst of changes, none for the other
// files of the folder, and names that are not UTF-8 followed all the same.
// The waits are generous limits; what must not happen is waited for over a
// few settling times.

#include "platform/window/FileWatcher.h"
#include "tests/support/PlatformTestSupport.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 10000;
constexpr int kQuiet = 3 * FileWatcher::kMaxDelayMilliseconds;

class FileWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::path(TestFilePath(".d"));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_watcher.SetHandler([this] { ++m_calls; });
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void Follow(const fs::path& file) {
        WriteFile(file, "first");
        m_watcher.Watch(CString::FromUtf8(file.native()));
    }

    fs::path m_folder;
    FileWatcher m_watcher;
    int m_calls = 0;
};

// Writes spread over several turns of the event loop, each closer to the
// last than the settling time: Qt reports each turn's events apart. A burst
// whose gaps a busy machine stretched beyond that is tried again.
TEST_F(FileWatcherTest, ABurstOfWritesIsOneCall) {
    const fs::path file = m_folder / "scene.txt";
    Follow(file);
    bool tight = false;
    for (int attempt = 0; attempt < 5 && !tight; ++attempt) {
        m_calls = 0;
        QElapsedTimer gap;
        qint64 widest = 0;
        gap.start();
        for (int i = 0; i < 5; ++i) {
            WriteFile(file, std::string(static_cast<std::size_t>(i) * 10, 'x'));
            widest = std::max(widest, gap.restart());
            QTest::qWait(10);
        }
        tight = widest + 10 < FileWatcher::kSettleMilliseconds / 2;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls > 0; }, kWait));
        QTest::qWait(kQuiet);
        if (tight) {
            EXPECT_EQ(m_calls, 1);
        }
    }
    ASSERT_TRUE(tight) << "no burst within the settling time";

    m_calls = 0;
    WriteFile(m_folder / "scene.txt.tmp", "new");
    fs::rename(m_folder / "scene.txt.tmp", file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls > 0; }, kWait));
    QTest::qWait(kQuiet);
    EXPECT_EQ(m_calls, 1);
    EXPECT_FALSE(m_watcher.HasChanged());
}

TEST_F(FileWatcherTest, OtherFilesOfTheFolderChangeNothing) {
    const fs::path file = m_folder / "scene.txt";
    Follow(file);
    WriteFile(m_folder / ".scene.txt.swp", "swap");
    WriteFile(m_folder / "other.txt", "other");
    fs::rename(m_folder / "other.txt", m_folder / "moved.txt");
    fs::remove(m_folder / ".scene.txt.swp");
    QTest::qWait(kQuiet);
    EXPECT_EQ(m_calls, 0);
    EXPECT_FALSE(m_watcher.HasChanged());
}

TEST_F(FileWatcherTest, ANameThatIsNotUtf8IsFollowedThroughItsFolder) {
    const fs::path file = m_folder / "sc\xe8ne.txt";
    Follow(file);
    WriteFile(m_folder / "new", "replaced");
    fs::rename(m_folder / "new", file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls == 1; }, kWait));
    fs::remove(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls == 2; }, kWait));
    WriteFile(file, "again");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls == 3; }, kWait));
}

TEST_F(FileWatcherTest, AnInactiveWatcherCallsOnlyOnceActiveAgain) {
    const fs::path file = m_folder / "scene.txt";
    Follow(file);
    m_watcher.SetActive(false);
    WriteFile(file, "changed while inactive");
    QTest::qWait(kQuiet);
    EXPECT_EQ(m_calls, 0);
    EXPECT_TRUE(m_watcher.HasChanged());
    m_watcher.SetActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls == 1; }, kWait));
    EXPECT_FALSE(m_watcher.HasChanged());
}

} // namespace
