#pragma once

#include <filesystem>
#include <functional>
#include <vector>

class QMenu;
class QSettings;

namespace vexa {

// The project files opened or saved last, most recent first, kept in the settings so that the
// next start lists them too. A file is listed once, by its absolute path.
class RecentProjects {
public:
    static constexpr std::size_t kMaxCount = 8;

    // Every change is written to `settings` at once; two lists on the same settings agree.
    explicit RecentProjects(QSettings& settings);

    // Puts the file first, dropping an earlier mention and the ninth file.
    void Add(const std::filesystem::path& projectFile);
    void Remove(const std::filesystem::path& projectFile);
    std::vector<std::filesystem::path> Paths() const;

    // Rebuilds `menu` (the "Recent projects" submenu): "&1 name.prg" and on, the full path as
    // tool and status tip, each calling `open` with its file; a disabled "(none)" when empty.
    void FillMenu(QMenu& menu, std::function<void(const std::filesystem::path&)> open) const;

private:
    void Store(const std::vector<std::filesystem::path>& paths);

    QSettings& settings_;
};

} // namespace vexa
