/*
 * Runs a project's saved scenarios and records a live run into a new scenario file, reporting both
 * in the output pane. RunTests opens the saved project in headless sessions of its own, so the
 * window's run is never touched. It also fills scenarios_ by file name, which FailureAt uses when
 * the viewport's event filter sees a double-click on a "name.vxt:line: " line, and
 * ShowScenarioLine then opens that file at that line. A recording starts in ToggleRecording and
 * ends in RunStopped, which the constructor's subscription calls on the run's Stopped change.
 * Recording() is true exactly while recorder_ is set, and the recording_ subscriptions live only
 * as long as it.
 */
#include "test_commands.h"

#include "headless_session.h"
#include "run_control.h"
#include "scenario_file.h"
#include "scenario_report.h"
#include "text_file.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QVBoxLayout>

namespace vexa {

TestCommands::TestCommands(Parts parts, QWidget& window)
    : QObject(&window), parts_(parts), window_(window) {
    // The filter goes on the viewport, not the edit itself, because that is where the pane's mouse
    // events arrive; the destructor removes it.
    parts_.memo.viewport()->installEventFilter(this);
    // Held in stopped_ for the object's whole life; a stop while not recording is ignored here, so
    // ordinary runs never reach RunStopped.
    stopped_ = parts_.session.Run().StateChanged.Subscribe([this](SimulationRun::Change change) {
        if (change == SimulationRun::Change::Stopped && Recording()) {
            RunStopped();
        }
    });
}

TestCommands::~TestCommands() {
    parts_.memo.viewport()->removeEventFilter(this);
}

void TestCommands::AddTo(QMenu& online) {
    online.addSeparator();
    runTests_ = online.addAction("Run tests", this, &TestCommands::RunTests);
    record_ = online.addAction("Record test...", this, &TestCommands::ToggleRecording);
    // Checkable so the menu shows the recording state; ToggleRecording and RunStopped set the
    // check from Recording(), undoing Qt's own toggle on a refused start.
    record_->setCheckable(true);
}

void TestCommands::RunTests() {
    QPlainTextEdit& memo = parts_.memo;
    const std::filesystem::path project = parts_.session.CurrentProject().FileName();
    // A project never saved has no file, so there is no folder to look for scenarios in and
    // nothing runs.
    if (project.empty()) {
        memo.setPlainText("Save the project first: its tests are the .vxt files beside its file "
                          "and in its tests folder.");
        return;
    }
    memo.setPlainText(QString::fromStdString(
        "Tests of " + project.string() +
        (parts_.session.CurrentProject().HasUnsavedChanges() ? " as last saved" : "")));
    // Used only to read the project and check each scenario against it before any of them runs.
    HeadlessSession tool(parts_.session.Bench().programFolder);
    const OpenResult opened = tool.Open(project);
    if (!opened.opened) {
        for (const std::string& problem : opened.problems) {
            memo.appendPlainText(QString::fromStdString(problem));
        }
        return;
    }
    std::vector<Scenario> scenarios;
    // Emptied first so failure lines from an earlier run cannot lead to files this run did not
    // find; after a ScenarioError it holds only the files read before the error.
    scenarios_.clear();
    try {
        for (const std::filesystem::path& file : ProjectScenarios(project)) {
            scenarios.push_back(ReadScenario(file));
            CheckScenario(tool.session, scenarios.back());
            // Keyed by the bare file name, as failure lines name them; if the same name turns up
            // beside the project and in its tests folder, the later path wins.
            scenarios_[file.filename().string()] = file;
        }
    } catch (const ScenarioError& error) {
        memo.appendPlainText(QString::fromStdString(error.what()));
        return;
    }
    if (scenarios.empty()) {
        memo.appendPlainText("No tests: no .vxt file beside the project or in its tests folder.");
        return;
    }
    int passed = 0;
    for (const Scenario& scenario : scenarios) {
        // Each on the project opened afresh, as the command runs them: what blocks keep across a
        // stop and a start (an edge's previous input) must not carry one scenario into the next.
        HeadlessSession fresh(parts_.session.Bench().programFolder);
        if (!fresh.Open(project).opened) {
            memo.appendPlainText("The project could not be read again.");
            return;
        }
        const ScenarioResult result = RunScenario(fresh.session, scenario);
        // Passed and ResultLines get the same false flag, so the count agrees with the lines
        // shown.
        passed += result.Passed(false) ? 1 : 0;
        for (const std::string& line : ResultLines(result, false)) {
            memo.appendPlainText(QString::fromStdString(line));
        }
    }
    // For example, two passes among three scenarios print "2 of 3 passed".
    memo.appendPlainText(QString("%1 of %2 passed").arg(passed).arg(scenarios.size()));
}

void TestCommands::ToggleRecording() {
    if (Recording()) {
        parts_.control.Stop(); // the stop saves the recording
        return;
    }
    // recorder_ is still null here, so this stop does not reach RunStopped; it only makes the
    // recording begin from a fresh start.
    if (parts_.control.Running()) {
        parts_.control.Stop();
    }
    const Workbench& bench = parts_.session.Bench();
    recorder_ = std::make_unique<ScenarioRecorder>(bench.symbols, bench.memory);
    SimulationRun& run = parts_.session.Run();
    // Each outside write and panel key is stamped with the run's last tick time, so the scenario
    // replays it at the same moment of the run.
    recording_.push_back(run.WrittenFromOutside.Subscribe(
        [this, &run](const Target& target, const std::string& value) {
            recorder_->Written(run.LastTickMs(), target, value);
        }));
    recording_.push_back(run.KeyHeld.Subscribe([this, &run](const std::string& address, bool held) {
        recorder_->KeyHeld(run.LastTickMs(), address, held);
    }));
    parts_.control.Toggle();
    // The run was stopped above, so Toggle was a start; if it did not take, the subscriptions go
    // before the recorder they point to, and Recording() turns false again.
    if (!parts_.control.Running()) { // the start was refused
        recording_.clear();
        recorder_.reset();
    } else {
        parts_.memo.setPlainText("Recording a test: change inputs, press panel keys, then stop "
                                 "the simulation to save what was done and what the symbol "
                                 "table shows.");
    }
    record_->setChecked(Recording());
}

void TestCommands::BlockWritten(const TCustomDiagramBlock& block) {
    // Writes made while the run is stopped are not reported, and a block with no target address is
    // skipped.
    if (const auto target = BlockTarget(block); target && parts_.session.Run().Running()) {
        parts_.session.Run().WroteFromOutside(*target);
    }
}

void TestCommands::RunStopped() {
    // The stop's tick time closes the scenario, so its length matches the recorded run.
    const std::string text = recorder_->Finish(parts_.session.Run().LastTickMs());
    // The subscriptions go before the recorder, so no late event reaches a null recorder_; both go
    // before the save dialog opens.
    recording_.clear();
    recorder_.reset();
    record_->setChecked(false);
    // Beside the project's other tests, where "Run tests" finds it.
    std::filesystem::path folder;
    if (const auto& project = parts_.session.CurrentProject().FileName(); !project.empty()) {
        std::error_code error;
        folder = project.parent_path() / "tests";
        // A failure to create the folder is kept in `error` and not reported; the dialog still
        // opens with that folder.
        std::filesystem::create_directories(folder, error);
    }
    const auto file = parts_.session.Questions().SaveFile(".vxt", "Scenario (*.vxt)|*.vxt", folder);
    // A cancelled dialog drops the recorded text; nothing is written.
    if (!file) {
        parts_.memo.appendPlainText("The recorded test was not saved.");
        return;
    }
    try {
        // A write error is shown in the pane instead of the "Test recorded" line.
        WriteFileAtomic(*file, text);
        parts_.memo.appendPlainText(QString::fromStdString("Test recorded: " + file->string()));
    } catch (const std::exception& error) {
        parts_.memo.appendPlainText(QString::fromStdString(error.what()));
    }
}

std::optional<std::pair<std::filesystem::path, int>>
TestCommands::FailureAt(const QString& line) const {
    // Matches an indented line that starts "name.vxt:12: ". Capture 1 is the file name and capture
    // 2 the line, so "  start.vxt:12: expected 1" gives start.vxt and 12.
    static const QRegularExpression kFailure(R"(^\s+(.+\.vxt):(\d+): )");
    const QRegularExpressionMatch match = kFailure.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // Only names found by the last "Run tests" resolve; a line naming any other file gives none.
    const auto file = scenarios_.find(match.captured(1).toStdString());
    if (file == scenarios_.end()) {
        return std::nullopt;
    }
    return std::pair{file->second, match.captured(2).toInt()};
}

bool TestCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // The text block under the click is one whole line of the pane, which is what the pattern
        // expects.
        const QString line =
            parts_.memo.cursorForPosition(click->position().toPoint()).block().text();
        if (const auto failure = FailureAt(line)) {
            ShowScenarioLine(failure->first, failure->second);
            // Consumed, so the pane does not also handle the double-click with its usual word
            // selection.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The scenario in a plain view, its failing line selected.
void TestCommands::ShowScenarioLine(const std::filesystem::path& file, int line) {
    // Parented to the window and deleted on close, so each double-click opens a new view and
    // closed ones do not pile up.
    auto* view = new QDialog(&window_);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName("ScenarioView");
    view->setWindowTitle(QString::fromStdString(file.filename().string()));
    view->resize(640, 420);
    auto* text = new QPlainTextEdit(view);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    try {
        text->setPlainText(QString::fromStdString(ReadFileBytes(file)));
    } catch (const std::exception& error) {
        // If the file cannot be read, the view shows the error text instead.
        text->setPlainText(QString::fromStdString(error.what()));
    }
    QTextCursor at(text->document()->findBlockByNumber(line - 1));
    at.select(QTextCursor::LineUnderCursor);
    text->setTextCursor(at);
    text->centerCursor();
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(text);
    view->show();
}

} // namespace vexa
