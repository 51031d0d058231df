/*
 * Keeps the recent project list as a string list under one QSettings key. Each change reads the
 * stored list through Paths, edits it and writes it back through Store, which syncs at once; no
 * copy is cached. Paths are made absolute and normalised before they are compared, so different
 * spellings of one file become one entry. FillMenu makes numbered actions, each holding its own
 * copy of the path.
 */
#include "recent_projects.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace vexa {

namespace {

constexpr const char* kKey = "RecentProjects/files";

std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When making the path absolute fails, the given path is used; both are normalised, so
    // "a/./b/../p.prg" becomes "a/p.prg".
    return (error ? path : absolute).lexically_normal();
}

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A '&' in a file name would otherwise mark a shortcut letter.
QString MenuText(std::size_t number, const std::filesystem::path& path) {
    QString name = ToQString(path.filename());
    name.replace('&', "&&");
    return QString("&%1 %2").arg(number).arg(name);
}

} // namespace

RecentProjects::RecentProjects(QSettings& settings) : settings_(settings) {}

std::vector<std::filesystem::path> RecentProjects::Paths() const {
    std::vector<std::filesystem::path> paths;
    for (const QString& entry : settings_.value(kKey).toStringList()) {
        // Empty entries are skipped and at most kMaxCount are read, so a longer stored list is
        // cut.
        if (!entry.isEmpty() && paths.size() < kMaxCount) {
            paths.emplace_back(entry.toStdString());
        }
    }
    return paths;
}

void RecentProjects::Add(const std::filesystem::path& projectFile) {
    const std::filesystem::path added = Absolute(projectFile);
    std::vector<std::filesystem::path> paths = Paths();
    // This removes an earlier mention of the same normalised path before the path goes first.
    std::erase(paths, added);
    paths.insert(paths.begin(), added);
    if (paths.size() > kMaxCount) {
        paths.resize(kMaxCount);
    }
    Store(paths);
}

void RecentProjects::Remove(const std::filesystem::path& projectFile) {
    std::vector<std::filesystem::path> paths = Paths();
    std::erase(paths, Absolute(projectFile));
    Store(paths);
}

void RecentProjects::Store(const std::vector<std::filesystem::path>& paths) {
    QStringList entries;
    for (const auto& path : paths) {
        entries << ToQString(path);
    }
    settings_.setValue(kKey, entries);
    // sync writes to storage at once, so a crash right after still keeps the change.
    settings_.sync();
}

void RecentProjects::FillMenu(QMenu& menu,
                              std::function<void(const std::filesystem::path&)> open) const {
    menu.clear();
    const std::vector<std::filesystem::path> paths = Paths();
    if (paths.empty()) {
        menu.addAction("(none)")->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::filesystem::path path = paths[i];
        QAction* action = menu.addAction(MenuText(i + 1, path), [open, path] { open(path); });
        action->setToolTip(ToQString(path));
        action->setStatusTip(ToQString(path));
    }
}

} // namespace vexa
