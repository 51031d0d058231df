// Kills a designer that keeps editing at random moments; the next start's recovery copy must open
// and hold every edit older than the copy's delay (and the time a copy takes to write).
//
//     vexa-kill-designer TRIALS PROJECT_FOLDER
//
// The designer runs offscreen in a child process of this program (`edit`), placing one block
// after another with real clicks and writing the time of each into a log; the recovery runs in
// another (`recover`), which prints how many blocks the recovered project holds.
#include "application.h"
#include "crash_recovery.h"
#include "diagram_canvas.h"
#include "library_tree_view.h"
#include "main_window.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace vexa;
using Clock = std::chrono::steady_clock;

// A copy may take this long after its delay, on a loaded machine under the sanitizers.
constexpr int kWriteMarginMs = 1500;

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

std::size_t BlockCount(const Project& project) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < project.PageCount(); ++i) {
        count += project.Page(i).BlockCount();
    }
    return count;
}

// Places a gate on the page with a real click every 100 ms and logs "BLOCKS TIME" after each.
int Edit(int argc, char** argv, const std::filesystem::path& project, const std::string& log) {
    VexaApplication application(argc, argv);
    TFormMain window(QCoreApplication::applicationDirPath().toStdString());
    window.resize(1200, 800);
    window.show();
    if (!window.Files().OpenProjectFile(project)) {
        return 1;
    }
    std::ofstream out(log);
    auto& tree = *window.findChild<LibraryTreeView*>("TreeView1");
    int placed = 0;
    QTimer edits;
    QObject::connect(&edits, &QTimer::timeout, [&] {
        emit tree.EntryClicked("bAND");
        QWidget& canvas = *window.Tabs().ActiveCanvas();
        const QPoint at(40 + placed % 12 * 80, 300 + placed / 12 % 8 * 60);
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, at);
        QTest::keyClick(&canvas, Qt::Key_Escape);
        ++placed;
        out << BlockCount(window.CurrentProject()) << ' ' << NowMs() << std::endl;
    });
    edits.start(100);
    return QApplication::exec();
}

int Recover(int argc, char** argv) {
    VexaApplication application(argc, argv);
    TFormMain window(QCoreApplication::applicationDirPath().toStdString());
    const auto orphan = window.Files().Recovery().FindOrphan();
    if (!orphan || !window.Files().Recovery().Recover(*orphan)) {
        std::printf("none\n");
        return 0;
    }
    std::printf("%zu\n", BlockCount(window.CurrentProject()));
    window.Files().Recovery().Discard();
    return 0;
}

// Runs this program in another mode and returns its process.
pid_t Spawn(const char* self, const std::vector<std::string>& arguments, const std::string& out) {
    std::fflush(stdout); // or the child prints it again
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (!out.empty() && std::freopen(out.c_str(), "w", stdout) == nullptr) {
            ::_exit(126);
        }
        ::execv(self, argv.data());
        ::_exit(127);
    }
    return child;
}

// The edits the log shows made before `deadline`, as the block count after the last of them.
std::size_t BlocksBefore(const std::string& log, long long deadline) {
    std::ifstream in(log);
    std::size_t blocks = 0;
    long long at = 0;
    std::size_t required = 0;
    while (in >> blocks >> at) {
        if (at <= deadline) {
            required = blocks;
        }
    }
    return required;
}

int Drive(const char* self, int trials, const std::filesystem::path& example) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("vexa-kill-designer-" + std::to_string(getpid()));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> lifetime(4000, 8000);
    int failures = 0;
    for (int trial = 0; trial < trials; ++trial) {
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        std::filesystem::copy(example, work / "project");
        ::setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::filesystem::path project;
        for (const auto& entry : std::filesystem::directory_iterator(work / "project")) {
            if (entry.path().extension() == ".prg") {
                project = entry.path();
            }
        }
        const std::string log = (work / "edits.log").string();
        const pid_t editor = Spawn(self, {"edit", project.string(), log}, "");
        const int life = lifetime(random);
        ::usleep(static_cast<useconds_t>(life) * 1000);
        const long long killedAt = NowMs();
        ::kill(editor, SIGKILL);
        ::waitpid(editor, nullptr, 0);

        const std::string counted = (work / "recovered.txt").string();
        const pid_t recovery = Spawn(self, {"recover"}, counted);
        int status = 0;
        ::waitpid(recovery, &status, 0);
        std::ifstream in(counted);
        std::string recovered;
        in >> recovered;
        const std::size_t required =
            BlocksBefore(log, killedAt - CrashRecovery::kDefaultDelay - kWriteMarginMs);
        const bool held = required == 0 || (recovered != "none" && !recovered.empty() &&
                                            std::stoul(recovered) >= required);
        std::printf("trial %d: killed after %d ms, %s blocks recovered, %zu required%s\n", trial,
                    life, recovered.c_str(), required, held ? "" : "  FAILED");
        failures += held ? 0 : 1;
    }
    std::filesystem::remove_all(work);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "edit" && argc == 4) {
        return Edit(argc, argv, argv[2], argv[3]);
    }
    if (mode == "recover") {
        return Recover(argc, argv);
    }
    if (argc != 3) {
        std::cerr << "usage: vexa-kill-designer TRIALS PROJECT_FOLDER\n";
        return 2;
    }
    return Drive(argv[0], std::atoi(argv[1]), argv[2]);
}
