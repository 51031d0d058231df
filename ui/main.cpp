// vexaplc: the designer. An argument names a project to open; --screenshot FILE saves a picture
// of the window once it is up, then quits (for documentation and smoke tests); --export FILE
// writes a function as a picture without a window.
#include "application.h"
#include "export_command.h"
#include "icons.h"
#include "main_window.h"
#include "program_folder.h"

#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    vexa::ExportCommand::PreparePlatform(argc, argv);
    vexa::VexaApplication application(argc, argv);
    QApplication::setOrganizationName("VexaPLC");
    QApplication::setApplicationName(vexa::kApplicationTitle);
    QApplication::setApplicationVersion(VEXA_VERSION);
    QApplication::setDesktopFileName("vexaplc");
    QApplication::setWindowIcon(vexa::ApplicationIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription("The VexaPLC Designer.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("project", "The project file (.prg) to open.", "[PROJECT.prg]");
    const QCommandLineOption screenshot(
        "screenshot", "Save a picture of the window to FILE (PNG), then quit.", "FILE");
    parser.addOption(screenshot);
    const vexa::ExportCommand exportCommand(parser);
    parser.process(application);

    const std::filesystem::path folder = vexa::ProgramFolder();
    if (exportCommand.Requested()) {
        return exportCommand.Run(folder);
    }
    vexa::TFormMain window(folder);
    window.ShowAsLeft();
    // Recovered work comes first: opening a project over it would lose it.
    const QStringList projects = parser.positionalArguments();
    if (!window.Files().OfferRecovery() && !projects.isEmpty()) {
        window.Files().OpenProjectFile(std::filesystem::absolute(projects.front().toStdString()));
    }
    if (parser.isSet(screenshot)) {
        QTimer::singleShot(1000, &window, [&] {
            const bool saved = window.grab().save(parser.value(screenshot), "PNG");
            if (!saved) {
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(parser.value(screenshot)));
            }
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
