/*
 * Tests of the recent project list kept in QSettings and shown as a menu. The fixture points
 * QSettings at an ini file in a temporary folder and can open that file again. So a test can drop
 * its settings object and read back what was kept. Paths come out most recent first, once each, at
 * most eight.
 */
#include "recent_projects.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace vexa {
namespace {

using Paths = std::vector<std::filesystem::path>;

// Settings in an ini file of the test's own, never the user's.
struct Fixture {
    QTemporaryDir folder;
    // Built after folder, which is declared before it; File(n) gives p<n>.prg under this root.
    std::filesystem::path root = folder.path().toStdString();
    // Opens the same ini file each time, so a second QSettings sees what the first one wrote.
    std::unique_ptr<QSettings> settings = Open();

    std::unique_ptr<QSettings> Open() const {
        return std::make_unique<QSettings>(folder.filePath("designer.ini"), QSettings::IniFormat);
    }
    std::filesystem::path File(int number) const {
        return root / ("p" + std::to_string(number) + ".prg");
    }
};

TEST(RecentProjects, MostRecentFirstOnceEachAtMostEight) {
    Fixture f;
    RecentProjects recent(*f.settings);
    EXPECT_TRUE(recent.Paths().empty());
    // Ten files are added and the newest eight are kept: p10 down to p3.
    for (int i = 1; i <= 10; ++i) {
        recent.Add(f.File(i));
    }
    EXPECT_EQ(recent.Paths(), (Paths{f.File(10), f.File(9), f.File(8), f.File(7), f.File(6),
                                     f.File(5), f.File(4), f.File(3)}));

    // The same file by another spelling of its path moves up instead of coming twice.
    recent.Add(f.root / "sub" / ".." / "p5.prg");
    // Removing p9 drops it, and removing a path that is not listed changes nothing; seven entries
    // are left.
    recent.Remove(f.File(9));
    recent.Remove(f.root / "never.prg");
    EXPECT_EQ(recent.Paths(), (Paths{f.File(5), f.File(10), f.File(8), f.File(7), f.File(6),
                                     f.File(4), f.File(3)}));

    // A relative path is kept as the absolute path it stands for.
    recent.Add("relative.prg");
    // The new entry goes first and the list is back to eight.
    EXPECT_EQ(recent.Paths().front(), std::filesystem::current_path() / "relative.prg");
    EXPECT_EQ(recent.Paths().size(), 8u);

    // The first settings object is destroyed before the file is read again, so a new reader sees
    // the eight kept entries with p5 second.
    f.settings.reset();
    const auto reopened = f.Open();
    EXPECT_EQ(RecentProjects(*reopened).Paths().size(), 8u) << "kept for the next start";
    EXPECT_EQ(RecentProjects(*reopened).Paths()[1], f.File(5));
}

TEST(RecentProjects, TheMenuListsTheFilesAndOpensTheOneChosen) {
    Fixture f;
    RecentProjects recent(*f.settings);
    QMenu menu("Recent projects");
    std::vector<std::filesystem::path> opened;
    const auto open = [&](const std::filesystem::path& path) { opened.push_back(path); };

    // An empty list gives one disabled "(none)" entry.
    recent.FillMenu(menu, open);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "(none)");
    EXPECT_FALSE(menu.actions()[0]->isEnabled());

    recent.Add(f.root / "pumps.prg");
    recent.Add(f.root / "R&D.prg");
    recent.FillMenu(menu, open);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2) << "rebuilt, not added to";
    // The ampersand in the file name is doubled so the menu does not take it as a mnemonic. The
    // entries are numbered &1, &2 and show only the file name, with the full path in the tool and
    // status tips.
    EXPECT_EQ(actions[0]->text(), "&1 R&&D.prg");
    EXPECT_EQ(actions[1]->text(), "&2 pumps.prg");
    EXPECT_EQ(actions[1]->toolTip().toStdString(), (f.root / "pumps.prg").string());
    EXPECT_EQ(actions[1]->statusTip(), actions[1]->toolTip());
    actions[1]->trigger();
    EXPECT_EQ(opened, Paths{f.root / "pumps.prg"});
}

} // namespace
} // namespace vexa
