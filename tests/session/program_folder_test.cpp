#include "program_folder.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vexa {
namespace {

namespace fs = std::filesystem;

void PutCatalog(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "FB.ini") << "[AND]\n";
}

// The build folder keeps the catalogue beside the programs; an installed copy keeps it in
// share/vexaplc beside bin/; a folder with neither still answers its own place, so the message
// about the missing catalogue names where it was looked for first.
TEST(ProgramFolder, BesideTheProgramThenInstalledThenTheProgramsOwn) {
    const test::TempFolder root;
    const fs::path bin = root / "bin";
    const fs::path share = root / "share/vexaplc";
    fs::create_directories(bin);

    EXPECT_EQ(ProgramFolder(bin), bin);
    PutCatalog(share);
    EXPECT_EQ(ProgramFolder(bin), share);
    PutCatalog(bin);
    EXPECT_EQ(ProgramFolder(bin), bin);
}

TEST(ProgramFolder, AFolderNamedLikeTheCatalogueIsNotACatalogue) {
    const test::TempFolder root;
    fs::create_directories(root / "bin/FB.ini");
    fs::create_directories(root / "share/vexaplc/FB.ini");
    EXPECT_EQ(ProgramFolder(root / "bin"), root / "bin");
}

} // namespace
} // namespace vexa
