#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <filesystem>

namespace vexa {

// vexaplc --export FILE.svg|FILE.pdf [--function NAME] [--zoom Z] PROJECT.prg: one function of a
// project written as a picture with no window and no display, for documentation built in CI.
class ExportCommand {
public:
    // Adds --export, --function and --zoom to the designer's command line.
    explicit ExportCommand(QCommandLineParser& parser);

    // Before the application object is made: an export, the help and the version need no
    // display, so they draw offscreen unless the caller chose a platform.
    static void PreparePlatform(int argc, char** argv);

    bool Requested() const { return parser_.isSet(export_); }
    // Opens the project with the catalogue of `programFolder` and writes the picture: 0 when it
    // was written, 1 with the reason on stderr when not.
    int Run(const std::filesystem::path& programFolder) const;

private:
    QCommandLineParser& parser_;
    QCommandLineOption export_;
    QCommandLineOption function_;
    QCommandLineOption zoom_;
};

} // namespace vexa
