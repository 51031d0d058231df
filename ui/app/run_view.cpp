#include "run_view.h"

#include "icons.h"
#include "oscilloscope_window.h"
#include "page_tabs.h"
#include "qt_prompts.h"
#include "run_control.h"
#include "symbol_grid.h"
#include "tool_windows.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>

namespace vexa {

RunView::RunView(Parts parts, QMainWindow& window)
    : QObject(&window), parts_(parts), mode_(new QLabel("Dev")), paused_(new QLabel),
      progress_(new QProgressBar), comment_(new QLabel), forced_(new QLabel) {
    mode_->setMinimumWidth(50);
    mode_->setAlignment(Qt::AlignCenter);
    paused_->setMinimumWidth(50); // "Pause" while a run stands still
    paused_->setAlignment(Qt::AlignCenter);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(193);
    comment_->setLayoutDirection(Qt::RightToLeft);
    QStatusBar* bar = window.statusBar();
    bar->addWidget(mode_);
    bar->addWidget(paused_);
    bar->addWidget(progress_);
    forced_->setObjectName("ForcedCount");
    forced_->setStyleSheet("QLabel { color: #D00000; font-weight: bold; }");
    bar->addWidget(forced_);
    bar->addWidget(comment_, 1);
    connect(&parts_.tabs, &PageTabs::CommentChanged, comment_, &QLabel::setText);
    // Scans mark the screen stale; it is repainted at the screen's rate, not at every scan.
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, &RunView::ShowFrame);
    connect(&parts_.control, &RunControl::Ticked, this, [this] {
        if (parts_.control.Paused()) {
            ShowFrame(); // a step shows its result at once
        }
    });
    Subscribe();
}

QMenu& RunView::AddMenu(QMenuBar& bar) {
    QMenu* online = bar.addMenu("Online");
    simulate_ =
        online->addAction("Simulate", parts_.tabs.AfterEdits([this] { parts_.control.Toggle(); }));
    simulate_->setToolTip("Play");
    simulate_->setCheckable(true);
    simulate_->setIcon(ToolbarIcon(ToolbarPicture::Play));
    // Beyond the simulation's toggle: a run can stand still and go on one 10 ms instant at a time.
    // Pause is a switch: its check mark shows at once that the run stands still, and F8 again
    // lets it go on.
    pause_ = online->addAction("Pause", QKeySequence(Qt::Key_F8), [this] {
        parts_.control.Paused() ? parts_.control.Toggle() : parts_.control.Pause();
    });
    pause_->setCheckable(true);
    step_ = online->addAction("Step", QKeySequence(Qt::Key_F10), [this] { parts_.control.Step(); });
    releaseAll_ = online->addAction("Release all", [this] { parts_.session.Run().ReleaseAll(); });
    pause_->setEnabled(false);
    step_->setEnabled(false);
    releaseAll_->setEnabled(false);
    online->addAction("DownLoad");
    online->addAction("Online");
    return *online;
}

QString RunView::StatusMode() const {
    return mode_->text();
}

void RunView::ForcesChanged() {
    const std::size_t count = parts_.session.Run().Forced().Count();
    forced_->setText(count > 0 ? QString("%1 forced").arg(count) : QString());
    if (releaseAll_ != nullptr) {
        releaseAll_->setEnabled(count > 0);
    }
    SimulationRun& run = parts_.session.Run();
    if (run.Running()) {
        RefreshSymbolValues(parts_.session.Bench().symbols, run.Memory());
        parts_.grid.ShowValues();
    }
    parts_.tabs.RepaintActive();
}

void RunView::Subscribe() {
    SimulationRun& run = parts_.session.Run();
    subscriptions_.push_back(run.StateChanged.Subscribe([this](SimulationRun::Change change) {
        if (change == SimulationRun::Change::Started) {
            parts_.tools.Oscilloscope().SimulationStarted();
        } else if (change == SimulationRun::Change::Stopped) {
            parts_.tools.Oscilloscope().SimulationStopped();
        }
        StateChanged();
    }));
    subscriptions_.push_back(run.ForcesChanged.Subscribe([this] { ForcesChanged(); }));
    subscriptions_.push_back(run.Refused.Subscribe([this](const AddressCheck& check) {
        StateChanged(); // a refused start leaves Play as it was before the click
        parts_.tabs.ShowBlock(check);
        parts_.prompts.Message(check.message);
    }));
    subscriptions_.push_back(
        run.Faulted.Subscribe([this](const std::string& message, const std::string& error) {
            parts_.prompts.Message(message);
            parts_.prompts.ShowError(error);
        }));
    subscriptions_.push_back(run.Scanned.Subscribe(
        [this](TatDiagram& page) { scanned_ = scanned_ || parts_.tabs.ActiveDiagram() == &page; }));
    // The controller's own arithmetic gave another value: said once per block in the memo, and
    // the block carries a mark while the simulation runs.
    subscriptions_.push_back(run.Diverged.Subscribe([this](const Divergence& divergence) {
        parts_.memo.appendPlainText(QString::fromStdString(DivergenceWarning(divergence)));
    }));
    // A note marks no block: there is nothing for the user to act on.
    subscriptions_.push_back(run.Noted.Subscribe([this](const Divergence& note) {
        parts_.memo.appendPlainText(QString::fromStdString(RoundingNote(note)));
    }));
    subscriptions_.push_back(parts_.session.Warned.Subscribe([this](const std::string& warning) {
        parts_.memo.appendPlainText(QString::fromStdString(warning));
    }));
}

void RunView::StateChanged() {
    const bool running = parts_.control.Running();
    const bool paused = parts_.control.Paused();
    mode_->setText(running ? "Run" : "Dev");
    paused_->setText(paused ? "Pause" : "");
    simulate_->setChecked(running);
    simulate_->setIcon(
        ToolbarIcon(running && !paused ? ToolbarPicture::Stop : ToolbarPicture::Play));
    pause_->setEnabled(running);
    pause_->setChecked(paused);
    step_->setEnabled(paused);
    if (running) {
        frameTimer_.start();
    } else {
        frameTimer_.stop();
        progress_->setValue(0);
        parts_.grid.ShowValues(); // emptied at the stop
    }
    parts_.tabs.RepaintAll();
}

void RunView::ShowFrame() {
    progress_->setValue(parts_.session.Run().Engine().Progress());
    parts_.grid.ShowValues();
    if (scanned_) {
        scanned_ = false;
        if (DiagramCanvas* canvas = parts_.tabs.ActiveCanvas()) {
            canvas->ShowChanges();
        }
    }
}

} // namespace vexa
