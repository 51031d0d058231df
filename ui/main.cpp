// vexaplc: the designer. An argument names a project to open.
#include "application.h"
#include "main_window.h"

#include <filesystem>

int main(int argc, char** argv) {
    vexa::VexaApplication application(argc, argv);
    QApplication::setApplicationName(vexa::kApplicationTitle);
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    vexa::TFormMain window(folder);
    if (argc > 1) {
        window.OpenProjectFile(std::filesystem::absolute(argv[1]));
    }
    window.showMaximized();
    return QApplication::exec();
}
