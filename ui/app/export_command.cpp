/*
 * Runs the windowless export of one function of a project. The constructor registers three options
 * on a shared parser. PreparePlatform must run on the raw argv before the application object
 * exists. Run is called after parsing: it checks the arguments, opens the project in a headless
 * session, picks a page and hands it to ExportPage. Each refusal prints one line on stderr and
 * returns 1, a project that cannot be opened returns 3 after its problems are printed, and a
 * written picture returns 0.
 */
#include "export_command.h"

#include "headless_session.h"
#include "page_export.h"
#include "virtual_time.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace vexa {

namespace {

// Process exit codes returned by Run; 3 is kept apart from 1 so a caller can tell a project that
// failed to open from a refused request.
constexpr int kExitExported = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUnreadable = 3;

// Prints the reason as one line on stderr and gives the refusal exit code, so each failing check
// in Run can end with a single return.
int Refuse(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return kExitRefused;
}

// The page named `name` in any letter case; the first page when no name is given.
TatDiagram* FindPage(const Project& project, const QString& name) {
    // Pages are tried in project order, so with an empty name the first page wins, and with
    // duplicate names the first match wins; a project with no pages gives nullptr.
    for (std::size_t i = 0; i < project.PageCount(); ++i) {
        TatDiagram& page = project.Page(i);
        if (name.isEmpty() ||
            QString::fromStdString(page.FCName()).compare(name, Qt::CaseInsensitive) == 0) {
            return &page;
        }
    }
    return nullptr;
}

} // namespace

ExportCommand::ExportCommand(QCommandLineParser& parser)
    : parser_(parser),
      export_("export",
              "Write a function of the project as a picture (.svg or .pdf) to FILE, then quit; "
              "no window is shown.",
              "FILE"),
      function_("function", "The function to export (default: the first).", "NAME"),
      zoom_("zoom",
            QString("The zoom of the export in percent, %1 to %2 (default: 100).")
                .arg(kMinExportZoom)
                .arg(kMaxExportZoom),
            "Z", "100") {
    parser.addOption(export_);
    parser.addOption(function_);
    parser.addOption(zoom_);
}

void ExportCommand::PreparePlatform(int argc, char** argv) {
    constexpr std::string_view kWindowless[] = {"--export", "--help",    "--help-all", "-h",
                                                "-?",       "--version", "-v"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // "--export=out.svg" is cut to "--export"; an argument without '=' makes find return npos,
        // so substr keeps the whole argument.
        const std::string_view name = argument.substr(0, argument.find('='));
        if (std::find(std::begin(kWindowless), std::end(kWindowless), name) !=
            std::end(kWindowless)) {
            // A platform the caller already set in the environment is kept; the first windowless
            // argument found ends the scan.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            return;
        }
    }
}

int ExportCommand::Run(const std::filesystem::path& programFolder) const {
    const QStringList projects = parser_.positionalArguments();
    if (projects.size() != 1) {
        return Refuse("--export needs exactly one project file (.prg).");
    }
    bool number = false;
    // toInt fails on text such as "abc" or "12.5", which leaves `number` false; the option's
    // default "100" applies when --zoom is absent.
    const int zoom = parser_.value(zoom_).toInt(&number);
    if (!number || !ExportZoomAllowed(zoom)) {
        return Refuse(QString("--zoom %1: the zoom must be a whole number from %2 to %3.")
                          .arg(parser_.value(zoom_))
                          .arg(kMinExportZoom)
                          .arg(kMaxExportZoom));
    }

    HeadlessSession tool(programFolder);
    // The project path is made absolute against the current directory before the session opens it.
    const std::filesystem::path project =
        std::filesystem::absolute(projects.front().toStdU16String());
    const OpenResult opened = tool.Open(project);
    // Problems are printed whether or not the open succeeded, so a project that opened with
    // warnings still reports them.
    for (const std::string& problem : opened.problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    if (!opened.opened) {
        return kExitUnreadable;
    }
    const Project& headless = tool.session.CurrentProject();
    const QString name = parser_.value(function_);
    TatDiagram* page = FindPage(headless, name);
    if (page == nullptr) {
        return Refuse(name.isEmpty()
                          ? QString("%1 has no function to export.").arg(projects.front())
                          : QString("%1 has no function %2.").arg(projects.front(), name));
    }
    QString problem;
    // Unlike the project, the target path is passed as given; ExportPage fills `problem` when it
    // returns false.
    if (!ExportPage(*page, std::filesystem::path(parser_.value(export_).toStdU16String()), zoom,
                    headless.SymbolSwitch(), &problem)) {
        return Refuse(problem);
    }
    return kExitExported;
}

} // namespace vexa
