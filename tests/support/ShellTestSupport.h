#pragma once

// Helpers of the tests of the desktop shell: settings kept away from the
// user's, and steps run inside a modal window the code under test opens.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

// For the whole test program, Qt's settings of every format and scope live in
// a folder of their own, emptied at the end: no test reads or writes the
// user's settings (the recent-file list among them).
class TempSettingsEnvironment : public testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        // The application finds its settings file through this variable.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("user"))));
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope,
                               m_dir->filePath(QStringLiteral("user")));
            QSettings::setPath(format, QSettings::SystemScope,
                               m_dir->filePath(QStringLiteral("system")));
        }
    }
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

inline testing::Environment* const kTempSettings =
    testing::AddGlobalTestEnvironment(new TempSettingsEnvironment);

// Forgets what earlier tests left in the settings of organisation and application.
inline void ClearSettings(const QString& organisation, const QString& application) {
    QSettings settings(organisation, application);
    settings.clear();
    settings.sync();
}

// While it lives, runs steps once on the first modal window of type T that
// shows (a message box only when T is one), inside that window's own event
// loop. The steps must close the window; ran tells whether they did run.
template <typename T>
class WhenModal {
public:
    explicit WhenModal(std::function<void(T&)> steps) : m_steps(std::move(steps)) {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            T* window = qobject_cast<T*>(modal);
            if (window == nullptr || !window->isVisible()) {
                return;
            }
            if (!std::is_same_v<T, QMessageBox> && qobject_cast<QMessageBox*>(modal) != nullptr) {
                return;
            }
            m_poll.stop();
            ran = true;
            m_steps(*window);
        });
        m_poll.start();
    }

    bool ran = false;

private:
    std::function<void(T&)> m_steps;
    QTimer m_poll;
};
