#include "main_window.h"

#include "page_view.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace vexa {

namespace {

constexpr const char* kStartCaption = "Vexa PLC Designer";

// The rows and columns of the symbol grid, with its headings and start widths.
void PrepareSymbolGrid(QTableWidget& grid, const TextGrid& symbols) {
    grid.setColumnCount(symbols.ColumnCount());
    grid.setRowCount(symbols.RowCount() - 1);
    QStringList headings;
    for (int column = 0; column < symbols.ColumnCount(); ++column) {
        headings << QString::fromStdString(symbols.Cell(column, 0));
    }
    grid.setHorizontalHeaderLabels(headings);
    const int widths[] = {122, 124, 88, 66, 123, 124};
    for (int column = 0; column < symbols.ColumnCount() && column < 6; ++column) {
        grid.setColumnWidth(column, widths[column]);
    }
    grid.verticalHeader()->setDefaultSectionSize(16);
}

} // namespace

TFormMain::TFormMain(std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), bench_(std::move(programFolder)),
      prompts_(std::make_unique<QtPrompts>(this)) {
    project_ = std::make_unique<Project>(bench_.environment, bench_.symbols, bench_.hardware,
                                         bench_.panel, *prompts_, bench_.programFolder);
    project_->OnPagesChanged = [this] { PagesChanged(); };
    setWindowTitle(kStartCaption);
    BuildLayout();
    BuildMenus();
}

TFormMain::~TFormMain() = default;

void TFormMain::BuildLayout() {
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setMinimumWidth(180);
    tabs_ = new QTabWidget;
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setMovable(true);
    connect(tabs_, &QTabWidget::currentChanged, this, &TFormMain::ActiveTabChanged);
    auto* upper = new QSplitter(Qt::Horizontal);
    upper->addWidget(tree_);
    upper->addWidget(tabs_);
    upper->setSizes({180, 800});

    memo_ = new QPlainTextEdit;
    memo_->setReadOnly(true);
    symbolGrid_ = new QTableWidget;
    PrepareSymbolGrid(*symbolGrid_, bench_.symbols);
    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(memo_);
    lower->addWidget(symbolGrid_);
    lower->setSizes({470, 650});

    auto* panes = new QSplitter(Qt::Vertical);
    panes->addWidget(upper);
    panes->addWidget(lower);
    panes->setSizes({311, 250});
    setCentralWidget(panes);

    statusMode_ = new QLabel("Dev");
    statusMode_->setMinimumWidth(50);
    statusMode_->setAlignment(Qt::AlignCenter);
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(193);
    statusComment_ = new QLabel;
    statusBar()->addWidget(statusMode_);
    statusBar()->addWidget(new QLabel, 0);
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(statusComment_, 1);
}

void TFormMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu("File");
    file->addAction("New project", [this] { project_->NewProject(); });
    file->addAction("Open project", [this] {
        project_->OpenProject();
        UpdateCaption();
    });
    file->addAction("Save project", [this] {
        project_->SaveProject();
        UpdateCaption();
    });
    file->addAction("Save As...", [this] {
        project_->SaveAs();
        UpdateCaption();
    });
    QMenu* function = file->addMenu("Function");
    function->addAction("New", [this] { project_->NewFunction(); });
    function->addAction("Add", [this] { project_->AddFunction(); });
    function->addAction("Delete", [this] { project_->DeleteFunction(); });
    function->addAction("Property", [this] {
        project_->FunctionProperty();
        PagesChanged();
    });
    file->addAction("Exit", [this] { close(); });

    QMenu* edit = menuBar()->addMenu("Edit");
    const auto onEditor = [this](void (PageEditor::*command)()) {
        return [this, command] {
            if (PageEditor* editor = ActiveEditor()) {
                (editor->*command)();
                RepaintActive();
            }
        };
    };
    edit->addAction("Undo", QKeySequence("Ctrl+Z"), [this] {
        if (PageEditor* editor = ActiveEditor(); editor != nullptr && editor->Undo()) {
            RepaintActive();
        }
    });
    edit->addAction("Redo", QKeySequence("Ctrl+Shift+Z"), [this] {
        if (PageEditor* editor = ActiveEditor(); editor != nullptr && editor->Redo()) {
            RepaintActive();
        }
    });
    edit->addAction("Delete", QKeySequence(Qt::Key_Delete), onEditor(&PageEditor::DeleteSelection));
    edit->addAction("Sellect All", QKeySequence("Ctrl+A"), onEditor(&PageEditor::SelectAll));
    edit->addAction("Bring to Front", onEditor(&PageEditor::BringToFront));
    edit->addAction("Send to Back", onEditor(&PageEditor::SendToBack));
    edit->addAction("HW config");

    QMenu* view = menuBar()->addMenu("View");
    QAction* symbols = view->addAction("Simbol");
    symbols->setCheckable(true);
    connect(symbols, &QAction::toggled, this, [this](bool on) {
        project_->SetSymbolSwitch(on);
        for (int i = 0; i < tabs_->count(); ++i) {
            if (auto* area = qobject_cast<QScrollArea*>(tabs_->widget(i))) {
                static_cast<PageView*>(area->widget())->SetSymbolSwitch(on);
            }
        }
    });
    QMenu* online = menuBar()->addMenu("Online");
    online->addAction("Simulate")->setCheckable(true);
    online->addAction("DownLoad");
    online->addAction("Online");
    menuBar()->addMenu("Options")->addAction("Compiler");
    menuBar()->addMenu("Help")->addAction("About");

    QMenu* zoom = menuBar()->addMenu("Zoom");
    zoom->menuAction()->setVisible(false); // the toolbar's commands, reachable by their names
    zoom->addAction("Zoom In", [this] { Zoom(true); });
    zoom->addAction("Zoom Out", [this] { Zoom(false); });
}

QAction* TFormMain::Action(const QString& text) const {
    for (QAction* action : findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

TatDiagram* TFormMain::ActiveDiagram() const {
    PageView* view = ActiveView();
    return view != nullptr ? &view->Page() : nullptr;
}

PageEditor* TFormMain::ActiveEditor() const {
    const int index = tabs_->currentIndex();
    return index >= 0 && static_cast<std::size_t>(index) < editors_.size()
               ? editors_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

PageView* TFormMain::ActiveView() const {
    auto* area = qobject_cast<QScrollArea*>(tabs_->currentWidget());
    return area != nullptr ? static_cast<PageView*>(area->widget()) : nullptr;
}

QString TFormMain::StatusMode() const {
    return statusMode_->text();
}

bool TFormMain::OpenProjectFile(const std::filesystem::path& path) {
    const bool opened = project_->OpenProjectFile(path);
    UpdateCaption();
    return opened;
}

// The tabs follow the project's pages: one scrolling page view and one editor per function.
void TFormMain::PagesChanged() {
    const QSignalBlocker blocker(tabs_);
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        delete page;
    }
    editors_.clear();
    for (std::size_t i = 0; i < project_->PageCount(); ++i) {
        TatDiagram& page = project_->Page(i);
        page.OnChangeProperty = [this](TatDiagram& changed) { PropertyChanged(changed); };
        editors_.push_back(std::make_unique<PageEditor>(
            page, bench_.environment, [this] { return project_->ElementNamesInUse(); }));
        auto* view = new PageView(page);
        view->SetSymbolSwitch(project_->SymbolSwitch());
        auto* area = new QScrollArea;
        area->setWidget(view);
        area->setWidgetResizable(false);
        area->setBackgroundRole(QPalette::Base);
        tabs_->addTab(area, QString::fromStdString(page.FCName()));
    }
    tabs_->setCurrentIndex(static_cast<int>(project_->ActivePage()));
    ActiveTabChanged(tabs_->currentIndex());
}

// A page's tab shows its function's name, whenever the name changes.
void TFormMain::PropertyChanged(TatDiagram& page) {
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* area = qobject_cast<QScrollArea*>(tabs_->widget(i));
        if (area != nullptr && &static_cast<PageView*>(area->widget())->Page() == &page) {
            tabs_->setTabText(i, QString::fromStdString(page.FCName()));
        }
    }
}

void TFormMain::ActiveTabChanged(int index) {
    if (index < 0) {
        statusComment_->clear();
        return;
    }
    project_->SetActivePage(static_cast<std::size_t>(index));
    statusComment_->setText(QString::fromStdString(project_->Page(index).FCComment()));
    // Undo never reaches back past a page change.
    for (const auto& editor : editors_) {
        editor->History().Clear();
    }
}

void TFormMain::UpdateCaption() {
    setWindowTitle(project_->FileName().empty() ? QString(kStartCaption)
                                                : QString::fromStdString(project_->Caption()));
}

void TFormMain::Zoom(bool in) {
    TatDiagram* page = ActiveDiagram();
    if (page == nullptr) {
        return;
    }
    in ? page->ZoomIn() : page->ZoomOut();
    RepaintActive();
}

void TFormMain::RepaintActive() {
    if (PageView* view = ActiveView()) {
        view->resize(view->sizeHint());
        view->update();
    }
}

} // namespace vexa
