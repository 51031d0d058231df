// vexaplc: the designer. An argument names a project to open.
#include "application.h"
#include "main_window.h"

#include <filesystem>

int main(int argc, char** argv) {
    vexa::VexaApplication application(argc, argv);
    QApplication::setOrganizationName("VexaPLC");
    QApplication::setApplicationName(vexa::kApplicationTitle);
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    vexa::TFormMain window(folder);
    window.ShowAsLeft();
    // Recovered work comes first: opening a project over it would lose it.
    if (!window.OfferRecovery() && argc > 1) {
        window.OpenProjectFile(std::filesystem::absolute(argv[1]));
    }
    return QApplication::exec();
}
