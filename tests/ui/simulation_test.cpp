#include "main_window.h"
#include "run_control.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>

namespace vexa {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(VEXA_CATALOG_DIR).parent_path() /
                                        "examples";

QString Dump(const ProcessImage& memory) {
    QStringList lines;
    const char* letters[] = {"I", "Q", "M"};
    for (int area = 0; area < 3; ++area) {
        QString line = QString(letters[area]) + ":";
        for (std::uint8_t byte : memory.Bytes(static_cast<Area>(area))) {
            line += QString(" %1").arg(byte, 2, 16, QChar('0')).toUpper();
        }
        lines << line;
    }
    return lines.join('\n');
}

// Stepping a paused run goes through the same ticks in the same virtual time as the
// command-line tool: ten steps from the start leave the memory of a 100 ms run.
TEST(Simulation, TenStepsFromTheStartLeaveWhatTheCommandLineLeavesAfter100ms) {
    // The catalogue and the command-line tool sit beside the test programs.
    const QString programs = QCoreApplication::applicationDirPath();
    TFormMain window(programs.toStdString());
    const auto project = kExamples / "pid_loop" / "pid_loop.prg";
    ASSERT_TRUE(window.OpenProjectFile(project));
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.SimulationRunning());
    window.Action("Pause")->trigger();
    ASSERT_TRUE(window.Run().Paused());
    EXPECT_EQ(window.StatusMode(), "Run");
    for (int step = 0; step < 10; ++step) {
        window.Action("Step")->trigger();
    }
    EXPECT_DOUBLE_EQ(window.Run().NowMs(), 100.0);

    QProcess cli;
    cli.start(programs + "/vexaplc-cli",
              {"simulate", QString::fromStdString(project.string()), "--ms", "100", "--dump",
               "I", "--dump", "Q", "--dump", "M"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(Dump(window.Memory()), QString::fromUtf8(cli.readAllStandardOutput()).trimmed());

    // Play goes on on wall time, the next Play stops.
    window.Action("Simulate")->trigger();
    EXPECT_FALSE(window.Run().Paused());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Run().NowMs() > 150.0; }, 5000));
    window.Action("Simulate")->trigger();
    EXPECT_FALSE(window.SimulationRunning());
    EXPECT_EQ(window.StatusMode(), "Dev");
}

} // namespace
} // namespace vexa
