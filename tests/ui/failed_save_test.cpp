// Closing the window or opening another project over unsaved work: a save that fails or is
// cancelled keeps the window, the work and its recovery copy.
#include "crash_recovery.h"
#include "function_property_dialog.h"
#include "main_window.h"
#include "modal_answer.h"
#include "recent_projects.h"
#include "temp_folder.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

namespace vexa {
namespace {

// Built from the same compile-time catalog folder as the other UI tests.
const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;
// The example projects sit next to the catalog folder.
const std::filesystem::path kExamples = kCatalog.parent_path() / "examples";

// Answers the next message boxes in turn, one button each; their texts land in `shown`.
void AnswerBoxes(QStringList& shown, std::vector<QMessageBox::StandardButton> buttons) {
    if (buttons.empty()) {
        return;
    }
    test::AnswerNextModal<QMessageBox>([&shown, buttons](QMessageBox& box) {
        shown << box.text();
        AnswerBoxes(shown, {buttons.begin() + 1, buttons.end()});
        box.button(buttons.front())->click();
    });
}

// The traffic light, copied, opened and edited; its copy of unsaved work written.
struct EditedDesigner {
    // Members are destroyed in reverse order, so the window goes before the temporary folder it
    // worked in.
    test::TempFolder folder;
    TFormMain window{kCatalog};
    std::string saved;

    // Copies the example into the temporary folder, opens it, records the saved Symbol.pdb bytes,
    // changes the comment without saving, and then calls Tick directly so the recovery copy exists
    // before any test step.
    EditedDesigner() {
        std::filesystem::copy(kExamples / "traffic_light", folder.Path());
        EXPECT_TRUE(window.Files().OpenProjectFile(folder / "traffic_light.prg"));
        saved = ReadFileBytes(folder / "Symbol.pdb");
        window.show();
        window.Tabs().ActiveDiagram()->SetFCComment("edited, not saved");
        window.Files().Recovery().Tick();
        EXPECT_TRUE(window.Files().Recovery().CopyFile().has_value());
    }
    // The recovery copy is discarded explicitly so it does not outlive the test.
    ~EditedDesigner() { window.Files().Recovery().Discard(); }

    // The work is still there, in the window and in its recovery copy.
    void ExpectWorkKept() const {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Tabs().ActiveDiagram()->FCComment(), "edited, not saved");
        ASSERT_TRUE(window.Files().Recovery().CopyFile().has_value());
        EXPECT_TRUE(std::filesystem::exists(*window.Files().Recovery().CopyFile()));
    }
};

TEST(FailedSave, ExitWithASaveThatFailsKeepsTheWindowAndNamesTheFault) {
    EditedDesigner designer;
    // BeforeWrite runs before each file write; throwing for Symbol.pdb makes that write fail as if
    // the disk were full.
    designer.window.CurrentProject().BeforeWrite = [](const std::filesystem::path& file) {
        if (file.filename() == "Symbol.pdb") {
            throw FileError("\"" + file.string() + "\": No space left on device");
        }
    };
    QStringList shown;
    // The expected answers are Yes to save, then OK for each error box that follows.
    AnswerBoxes(shown, {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok});
    // close() returning false means the window refused to close.
    EXPECT_FALSE(designer.window.close());
    EXPECT_TRUE(shown.join('\n').contains("Symbol.pdb\": No space left on device"))
        << shown.join('\n').toStdString();
    designer.ExpectWorkKept();
    // The failed write must leave the Symbol.pdb file as it was before.
    EXPECT_EQ(ReadFileBytes(designer.folder / "Symbol.pdb"), designer.saved);

    // A function file that fails: the output names it and why.
    designer.window.CurrentProject().BeforeWrite = [](const std::filesystem::path& file) {
        if (file.extension() == ".pou") {
            throw FileError("\"" + file.string() + "\": Read-only file system");
        }
    };
    // `shown` keeps the texts from the first attempt; these boxes are appended after them.
    AnswerBoxes(shown, {QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_FALSE(designer.window.close());
    // QStringList::contains needs a whole element to be equal, so one box text must be exactly
    // "Can not save POU ".
    EXPECT_TRUE(shown.contains("Can not save POU "));
    // The memo output, not the box, carries the full path and the reason.
    EXPECT_TRUE(designer.window.Memo().toPlainText().contains(
        "Can not save POU \"" + QString::fromStdString((designer.folder / "MAIN.pou").string()) +
        "\": Read-only file system"))
        << designer.window.Memo().toPlainText().toStdString();
    designer.ExpectWorkKept();
}

TEST(FailedSave, ExitOnANeverSavedProjectWithSaveAsCancelledKeepsTheWindow) {
    TFormMain window(kCatalog);
    window.show();
    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        page.EditName()->setText("FIRST");
        page.ButtonOK()->click();
    });
    // The toolbar action opens the same property dialog; the answer above names the function
    // FIRST.
    window.ToolButton("New Function")->trigger();
    ASSERT_EQ(window.Tabs().count(), 1);
    window.Files().Recovery().Tick();
    ASSERT_TRUE(window.Files().Recovery().CopyFile().has_value());

    QStringList shown;
    // A never-saved project answered Yes goes to Save As, so the file dialog's answer is
    // registered inside this handler before the click and rejects the dialog.
    test::AnswerNextModal<QMessageBox>([&shown](QMessageBox& box) {
        shown << box.text();
        test::AnswerNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        box.button(QMessageBox::Yes)->click();
    });
    EXPECT_FALSE(window.close());
    EXPECT_EQ(shown, QStringList{"VexaPLC будет закрыт. Сохранить изменения?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Tabs().count(), 1);
    ASSERT_TRUE(window.Files().Recovery().CopyFile().has_value());
    EXPECT_TRUE(std::filesystem::exists(*window.Files().Recovery().CopyFile()));
    // Without EditedDesigner, nothing else discards the recovery copy.
    window.Files().Recovery().Discard();
}

// Recent projects replace the project like Open: unsaved changes are asked about first.
TEST(FailedSave, ARecentProjectAsksBeforeItReplacesUnsavedWork) {
    EditedDesigner designer;
    const std::filesystem::path other = kExamples / "tank" / "tank.prg";
    designer.window.Files().Recent().Add(other);
    QMenu* recent = nullptr;
    // If several menus have this title, the last one found is used.
    for (QMenu* menu : designer.window.findChildren<QMenu*>()) {
        recent = menu->title() == "Recent projects" ? menu : recent;
    }
    ASSERT_NE(recent, nullptr);
    const auto openOther = [&] {
        // aboutToShow is emitted by hand so any items the menu fills in when shown are there.
        // Items are matched by the project path in their tooltip.
        emit recent->aboutToShow();
        for (QAction* action : recent->actions()) {
            if (action->toolTip() == QString::fromStdString(other.string())) {
                action->trigger();
            }
        }
    };

    QStringList shown;
    // Cancel must leave the edited project open.
    AnswerBoxes(shown, {QMessageBox::Cancel});
    openOther();
    EXPECT_EQ(shown, QStringList{"VexaPLC будет закрыт. Сохранить изменения?"});
    designer.ExpectWorkKept();
    EXPECT_EQ(designer.window.CurrentProject().FileName(), designer.folder / "traffic_light.prg");

    AnswerBoxes(shown, {QMessageBox::No});
    openOther();
    EXPECT_EQ(designer.window.CurrentProject().FileName(), other);
    // The No round adds one more box, for two in total.
    EXPECT_EQ(shown.size(), 2);
}

} // namespace
} // namespace vexa
