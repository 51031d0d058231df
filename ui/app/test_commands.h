#pragma once

#include "designer_session.h"
#include "scenario_recorder.h"
#include "scenario_runner.h"

#include <QObject>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace vexa {

class RunControl;

// "Online" > "Run tests" and "Record test...": the project's scenarios run as `vexaplc-cli test`
// runs them (on the project as saved, in a session of their own, so that the window's run is
// left alone) with their lines in the output pane, where a double-click on a failure line opens
// the scenario at that line; and a run recorded into a new scenario.
class TestCommands : public QObject {
    Q_OBJECT

public:
    struct Parts {
        DesignerSession& session;
        RunControl& control;
        QPlainTextEdit& memo;
    };

    TestCommands(Parts parts, QWidget& window);
    ~TestCommands() override;

    void AddTo(QMenu& online);
    void RunTests();
    // Starts a run from a fresh start and records it; a second call stops it, which asks where
    // to save the scenario.
    void ToggleRecording();
    bool Recording() const { return recorder_ != nullptr; }
    // A person wrote a block's address while the run goes on (a double-click, a typed value).
    void BlockWritten(const TCustomDiagramBlock& block);
    // The scenario file and line a line of the output pane names; none for another line.
    std::optional<std::pair<std::filesystem::path, int>> FailureAt(const QString& line) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunStopped();
    void ShowScenarioLine(const std::filesystem::path& file, int line);

    Parts parts_;
    QWidget& window_;
    QAction* runTests_ = nullptr;
    QAction* record_ = nullptr;
    std::unique_ptr<ScenarioRecorder> recorder_;
    std::vector<Subscription> recording_;
    Subscription stopped_;
    // The scenarios of the last "Run tests" by file name, for the failure lines.
    std::map<std::string, std::filesystem::path> scenarios_;
};

} // namespace vexa
