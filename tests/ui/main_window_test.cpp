#include "function_property_dialog.h"
#include "main_window.h"
#include "modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace vexa {
namespace {

const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;
const std::filesystem::path kExamples = kCatalog.parent_path() / "examples";

TEST(MainWindow, StartsEmptyAndEditCommandsAreHarmlessWithoutAPage) {
    TFormMain window(kCatalog);
    EXPECT_EQ(window.windowTitle(), "Vexa PLC Designer");
    EXPECT_EQ(window.StatusMode(), "Dev");
    EXPECT_EQ(window.Tabs().count(), 0);
    for (const char* command : {"Undo", "Redo", "Delete", "Sellect All", "Bring to Front",
                                "Send to Back", "HW config", "Zoom In", "Zoom Out"}) {
        QAction* action = window.Action(command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
    }
    EXPECT_EQ(window.ActiveDiagram(), nullptr);
}

TEST(MainWindow, NewFunctionThroughTheDialogAndZoomLimits) {
    TFormMain window(kCatalog);
    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        page.EditName()->setText("pumps");
        page.ButtonOK()->click();
    });
    window.Action("New")->trigger();
    ASSERT_EQ(window.Tabs().count(), 1);
    EXPECT_EQ(window.Tabs().tabText(0), "PUMPS");
    ASSERT_NE(window.ActiveDiagram(), nullptr);
    for (int i = 0; i < 20; ++i) {
        window.Action("Zoom In")->trigger();
    }
    EXPECT_EQ(window.ActiveDiagram()->Zoom, 400);
    for (int i = 0; i < 20; ++i) {
        window.Action("Zoom Out")->trigger();
    }
    EXPECT_EQ(window.ActiveDiagram()->Zoom, 40);
}

TEST(MainWindow, OpensAProjectWithItsPagesInOrder) {
    TFormMain window(kCatalog);
    const auto project = kExamples / "pid_loop" / "pid_loop.prg";
    ASSERT_TRUE(window.OpenProjectFile(project));
    ASSERT_EQ(window.Tabs().count(), static_cast<int>(window.CurrentProject().PageCount()));
    for (int i = 0; i < window.Tabs().count(); ++i) {
        EXPECT_EQ(window.Tabs().tabText(i).toStdString(),
                  window.CurrentProject().Page(static_cast<std::size_t>(i)).FCName());
    }
    EXPECT_EQ(window.windowTitle().toStdString(), "VexaPLC Designer  " + project.string());
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    window.grab().save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vexa-main-window.png").string()));
}

} // namespace
} // namespace vexa
