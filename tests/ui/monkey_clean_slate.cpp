/*
 * Sets up and tears down the process state a UI walk depends on. The constructor empties the
 * clipboard, hides every visible top-level window, points the XDG config and data variables at
 * subfolders of its own temporary home, and makes QSettings take its folder from them. The
 * destructor restores both variables as they were, refreshes QSettings again and clears the
 * clipboard.
 */
#include "monkey_clean_slate.h"

#include <QApplication>
#include <QClipboard>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace vexa::test {

namespace {

// QSettings takes its folder from the environment once per process.
void SettingsFromEnvironment() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace

CleanSlate::CleanSlate() {
    QGuiApplication::clipboard()->clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->hide();
        }
    }
    Redirect("XDG_CONFIG_HOME", config_, home_ / "config");
    Redirect("XDG_DATA_HOME", data_, home_ / "data");
    // This must run after both redirects, because it reads the folder from the variables just set.
    SettingsFromEnvironment();
}

CleanSlate::~CleanSlate() {
    Restore("XDG_CONFIG_HOME", config_);
    Restore("XDG_DATA_HOME", data_);
    SettingsFromEnvironment();
    QGuiApplication::clipboard()->clear();
}

void CleanSlate::Redirect(const char* name, std::optional<QByteArray>& old,
                          const std::filesystem::path& folder) {
    // An unset variable leaves old empty, so Restore later unsets it instead of setting it to an
    // empty value.
    if (qEnvironmentVariableIsSet(name)) {
        old = qgetenv(name);
    }
    std::filesystem::create_directories(folder);
    qputenv(name, QByteArray::fromStdString(folder.string()));
}

void CleanSlate::Restore(const char* name, const std::optional<QByteArray>& old) {
    if (old) {
        qputenv(name, *old);
    } else {
        qunsetenv(name);
    }
}

} // namespace vexa::test
