/*
 * Maps toolbar, library and module picture numbers to SVG icons compiled into the program's
 * resources. Every lookup goes through IconFromResource, whose first call registers the resources.
 * An out-of-range library or module number falls back to a default picture rather than reading
 * outside the tables.
 */
#include "icons.h"

#include <array>

// The resources live in a static library, so nothing would pull them into the program unless
// they are initialised by name; this has to be outside any namespace.
static void InitialiseIconResources() {
    Q_INIT_RESOURCE(vexaplc);
}

namespace vexa {

namespace {

// The resource of each picture, in the order of ToolbarPicture.
constexpr std::array<const char*, kToolbarPictureCount> kToolbarFiles = {
    "document-new-symbolic",  // NewProject
    "document-open-symbolic", // OpenProject
    "function-new",
    "function-add",
    "function-property",
    "function-delete",
    "document-print-symbolic",
    "edit-copy-symbolic",
    "edit-cut-symbolic",
    "edit-paste-symbolic",
    "edit-delete-symbolic", // Clear
    "edit-select-all-symbolic",
    "send-to-back",
    "bring-to-front",
    "edit-undo-symbolic",
    "edit-redo-symbolic",
    "zoom-in",
    "zoom-out",
    "symbols-shown",
    "addresses-shown",
    "display-text",
    "compile",
    "play",
    "stop",
    "oscilloscope",
    "indicator",
    "application-exit-symbolic",
    "hardware-configurator",
};

// Indexed directly by the library ICON number, so the order must stay as LibraryPicture's
// numbering in the header.
constexpr std::array<const char*, kLibraryPictureCount> kLibraryFiles = {
    "folder-symbolic", "folder-open-symbolic", "library-bit-logic",
    "library-integer", "library-real",         "library-timer-counter",
    "library-control", "library-display",      "oscilloscope",
};

// Indexed by the module picture number minus kDefaultModulePicture, so entry 0 is the fallback
// picture 26.
constexpr std::array<const char*, 6> kModuleFiles = {
    "module-generic",        "module-cpu",          "module-digital-input",
    "module-digital-output", "module-analog-input", "module-analog-output",
};

QIcon IconFromResource(const char* name) {
    // The static initialiser runs the registration exactly once, on the first icon request; C++
    // makes that first run thread-safe.
    [[maybe_unused]] static const bool initialised = [] {
        InitialiseIconResources();
        return true;
    }();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

} // namespace

QIcon ToolbarIcon(ToolbarPicture picture) {
    // The enum value is the array index, so the entries of kToolbarFiles must follow the enum's
    // order.
    return IconFromResource(kToolbarFiles[static_cast<std::size_t>(picture)]);
}

QIcon LibraryPicture(int index) {
    const bool known = index >= 0 && index < kLibraryPictureCount;
    return IconFromResource(kLibraryFiles[known ? static_cast<std::size_t>(index) : 0]);
}

QIcon ModulePicture(int index) {
    // Numbers 0 to 8 are shared with the library; for example, 28 gives 28 - 26 = 2, the digital
    // inputs, and 9 to 25 fall through to a negative module and so to the generic module.
    if (index >= 0 && index < kLibraryPictureCount) {
        return LibraryPicture(index);
    }
    const int module = index - kDefaultModulePicture;
    const bool known = module >= 0 && module < static_cast<int>(kModuleFiles.size());
    return IconFromResource(kModuleFiles[known ? static_cast<std::size_t>(module) : 0]);
}

QIcon ApplicationIcon() {
    // The installed theme icon is preferred; the built-in one is used only when the theme has
    // none.
    return QIcon::fromTheme(QStringLiteral("vexaplc"), IconFromResource("vexaplc"));
}

} // namespace vexa
