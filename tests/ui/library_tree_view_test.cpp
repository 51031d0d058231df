/*
 * Loads library trees into LibraryTreeView and checks what the view shows and reports. Flatten
 * turns the tree into "depth dots, text, =picture" strings in display order, using the picture
 * number stored under PictureRole. WriteTree writes a tree file converted from UTF-8 into the code
 * page the loader reads. The tests cover the bundled catalogue, pictures taken from a catalogue's
 * ICON entries, and folder pictures swapping as groups open and close. They also cover a failed
 * load, which keeps the entries read before the failure and names the file and line, and the
 * EntryClicked signal sent by real mouse clicks.
 */
#include "icons.h"
#include "library_tree_view.h"
#include "temp_folder.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <fstream>
#include <string>
#include <vector>

namespace vexa {
namespace {

// VEXA_CATALOG_DIR is set by the build and names the folder that holds FBTree.ini and FB.ini.
const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;

int PictureOf(const QTreeWidgetItem& item) {
    return item.data(0, LibraryTreeView::PictureRole).toInt();
}

QImage Drawn(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Each entry as "depth dots, text, =picture", in the order shown.
void Flatten(const QTreeWidgetItem& item, int depth, std::vector<std::string>& out) {
    out.push_back(std::string(static_cast<std::size_t>(depth), '.') + item.text(0).toStdString() +
                  "=" + std::to_string(PictureOf(item)));
    for (int i = 0; i < item.childCount(); ++i) {
        Flatten(*item.child(i), depth + 1, out);
    }
}

std::vector<std::string> Flatten(const QTreeWidget& tree) {
    std::vector<std::string> out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        Flatten(*tree.topLevelItem(i), 0, out);
    }
    return out;
}

// A library file written in the code page from UTF-8 text.
std::filesystem::path WriteTree(const test::TempFolder& folder, const std::string& text) {
    // Each line of the file is one entry, and its leading tabs give its depth, as the texts
    // written by these tests show.
    const auto path = folder / "FBTree.ini";
    // Binary mode keeps the converted bytes exactly as they are, since a text stream may translate
    // line ends on some platforms.
    std::ofstream(path, std::ios::binary) << Utf8ToCp1251(text);
    return path;
}

TEST(LibraryTreeView, BuildsTheCatalogueLibraryWithItsGroupsInFileOrder) {
    LibraryTreeView tree;
    EXPECT_EQ(tree.objectName(), "TreeView1");
    EXPECT_TRUE(tree.isHeaderHidden());
    EXPECT_EQ(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_TRUE(tree.Load(kCatalog / "FBTree.ini", Catalog::FromFile(kCatalog / "FB.ini")));
    EXPECT_TRUE(tree.LoadProblem().isEmpty());

    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem& library = *tree.topLevelItem(0);
    EXPECT_EQ(library.text(0), "Library");
    // The top entry and every group show picture 0, the closed folder. Only entries carry the
    // picture the catalogue gives them, which here is the same for a whole group.
    EXPECT_EQ(PictureOf(library), 0);
    struct Group {
        const char* name;
        int picture;
        std::vector<std::string> entries;
    };
    const Group groups[] = {
        {"Bit logic", 2, {"bIN", "bOUT", "bAND", "bOR", "bNOT", "bFP", "bFN", "bRS"}},
        {"Integer",
         3,
         {"iIN", "iOUT", "wIN", "wOUT", "iADD", "iSUBB", "iMULL", "iDIV", "iSHR", "iSHL", "iEQ",
          "iGT", "iLS", "iMOVE"}},
        {"Real",
         4,
         {"rIN", "rOUT", "rADD", "rSUBB", "rMULL", "rDIV", "rEQ", "rGT", "rLS", "rMOVE",
          "INT_TO_FLT", "FLT_TO_INT"}},
        {"Timers and counters", 5, {"pTIMER", "pCOUNT"}},
        {"Control", 6, {"pGEN", "pPID"}},
        {"Display", 7, {"pDPL_STR", "pDPL_INT", "pDPL_REAL", "pDPL_WBUF"}},
        {"Tools", 8, {"OscPen"}},
    };
    // Groups and their entries must appear in the order the file lists them, not sorted.
    ASSERT_EQ(library.childCount(), static_cast<int>(std::size(groups)));
    for (int g = 0; g < library.childCount(); ++g) {
        const QTreeWidgetItem& group = *library.child(g);
        const Group& expected = groups[g];
        EXPECT_EQ(group.text(0).toStdString(), expected.name);
        EXPECT_EQ(PictureOf(group), 0) << expected.name;
        std::vector<std::string> entries;
        for (int e = 0; e < group.childCount(); ++e) {
            entries.push_back(group.child(e)->text(0).toStdString());
            EXPECT_EQ(PictureOf(*group.child(e)), expected.picture) << entries.back();
        }
        EXPECT_EQ(entries, expected.entries);
    }
}

TEST(LibraryTreeView, PicturesComeFromIconAndGroupsSwapFoldersWhenOpened) {
    test::TempFolder folder;
    // A Cyrillic group whose section is spelled in the code page, as the catalogue file has it.
    const Catalog catalog =
        Catalog::FromText("[bAND_Help]\nICON=2\n[" + Utf8ToCp1251("Таймеры") + "_Help]\nICON=5\n");
    LibraryTreeView tree;
    ASSERT_TRUE(tree.Load(
        WriteTree(folder, "Lib\n\tGates\n\t\tbAND\n\t\tNoHelp\n\tТаймеры\n\t\tpX\n"), catalog));
    EXPECT_EQ(Flatten(tree), (std::vector<std::string>{"Lib=0", ".Gates=0", "..bAND=2",
                                                       "..NoHelp=0", ".Таймеры=5", "..pX=0"}));
    QTreeWidgetItem* lib = tree.topLevelItem(0);
    QTreeWidgetItem* gates = lib->child(0);
    // The drawn icon must match the LibraryPicture of the stored number, not just the number
    // itself.
    EXPECT_EQ(Drawn(gates->child(0)->icon(0)), Drawn(LibraryPicture(2)));

    tree.expandItem(lib);
    tree.expandItem(gates);
    tree.expandItem(lib->child(1));
    // Expanding a group swaps its picture from 0 to 1, the open folder, and its icon changes with
    // it.
    EXPECT_EQ(PictureOf(*lib), 1);
    EXPECT_EQ(PictureOf(*gates), 1);
    EXPECT_EQ(Drawn(gates->icon(0)), Drawn(LibraryPicture(1)));
    EXPECT_EQ(PictureOf(*lib->child(1)), 5) << "a picture of its own stays when opened";

    tree.collapseItem(gates);
    tree.collapseItem(lib->child(1));
    // Collapsing a group swaps it back to 0, while its parent, which is still open, keeps 1.
    EXPECT_EQ(PictureOf(*gates), 0);
    EXPECT_EQ(Drawn(gates->icon(0)), Drawn(LibraryPicture(0)));
    EXPECT_EQ(PictureOf(*lib), 1);
    EXPECT_EQ(PictureOf(*lib->child(1)), 5);
}

TEST(LibraryTreeView, AFailedLoadKeepsTheEntriesBeforeItAndSaysWhere) {
    test::TempFolder folder;
    const Catalog catalog = Catalog::FromText("[bAND_Help]\nICON=2\n");
    LibraryTreeView tree;
    // The fifth line is four tabs deep under an entry two tabs deep. The blank fourth line still
    // counts toward the line number the problem reports.
    const auto deep = WriteTree(folder, "Lib\n\tGates\n\t\tbAND\n\n\t\t\t\tbOR\n\tMore\n");
    EXPECT_FALSE(tree.Load(deep, catalog));
    // Lib, Gates and bAND were read before the bad line and stay in the tree. More comes after it
    // and is never added.
    EXPECT_EQ(Flatten(tree), (std::vector<std::string>{"Lib=0", ".Gates=0", "..bAND=2"}));
    EXPECT_TRUE(tree.LoadProblem().contains(QString::fromStdString(deep.string())));
    EXPECT_TRUE(tree.LoadProblem().contains("line 5")) << tree.LoadProblem().toStdString();

    const auto missing = folder / "none.ini";
    // A missing file leaves no entries at all, and the problem names its path.
    EXPECT_FALSE(tree.Load(missing, catalog));
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_TRUE(tree.LoadProblem().contains(QString::fromStdString(missing.string())));

    EXPECT_TRUE(tree.Load(WriteTree(folder, "Lib\n"), catalog));
    EXPECT_TRUE(tree.LoadProblem().isEmpty()) << "a good load forgets the last problem";
}

void Click(QTreeWidget& tree, QTreeWidgetItem* item) {
    // Clicks at the centre of the item's visual rectangle, which only works once the tree is shown
    // and laid out.
    const QPoint at = tree.visualItemRect(item).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press reports LeftButton among the held buttons and the release reports none, as a
        // real click does.
        QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &event);
    }
}

TEST(LibraryTreeView, AClickReportsTheEntryTextAsShown) {
    test::TempFolder folder;
    LibraryTreeView tree;
    // An empty Catalog is enough here because only the clicked text is checked, not the pictures.
    ASSERT_TRUE(tree.Load(WriteTree(folder, "Lib\n\tТаймеры\n\t\tpTIMER\n"), Catalog()));
    tree.expandAll();
    tree.resize(200, 200);
    tree.show();
    QApplication::processEvents();
    std::vector<QString> clicked;
    QObject::connect(&tree, &LibraryTreeView::EntryClicked,
                     [&](const QString& text) { clicked.push_back(text); });

    QTreeWidgetItem* group = tree.topLevelItem(0)->child(0);
    Click(tree, group->child(0));
    Click(tree, group);
    // The signal carries the text as shown, with the Cyrillic group name intact after the round
    // trip through the code page.
    EXPECT_EQ(clicked, (std::vector<QString>{"pTIMER", "Таймеры"}));
}

} // namespace
} // namespace vexa
