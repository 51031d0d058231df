/*
 * Renders each toolbar, library and module picture at 24 by 24 pixels and checks the results. Each
 * picture must draw something, have the right size and differ from every other picture of its set.
 * Rendered turns an icon into an ARGB32 image so that two images compare pixel by pixel.
 * ExpectDistinctDrawings is the check shared by all three sets. The library and module tests also
 * pass numbers outside the known range and expect a fixed fallback picture.
 */
#include "icons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <vector>

namespace vexa {
namespace {

constexpr int kSize = 24;

QImage Rendered(const QIcon& icon) {
    return icon.pixmap(kSize, kSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Any pixel with nonzero alpha counts as ink, so only a fully transparent image returns false.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) {
                return true;
            }
        }
    }
    return false;
}

// Every picture renders from its resource, and no two of a set are the same drawing, which a
// wrong file in the table would give.
void ExpectDistinctDrawings(const std::vector<QImage>& images, const char* set) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        ASSERT_FALSE(images[i].isNull()) << set << " " << i;
        EXPECT_EQ(images[i].size(), QSize(kSize, kSize)) << set << " " << i;
        EXPECT_TRUE(HasInk(images[i])) << set << " " << i;
        // Each image is compared with every earlier one, so a set of n images gives n(n-1)/2
        // comparisons, and a failure names both indices.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(images[i], images[j]) << set << " " << j << " and " << i;
        }
    }
}

TEST(Icons, EveryToolbarPictureRendersAndDiffersFromTheOthers) {
    std::vector<QImage> images;
    for (int i = 0; i < kToolbarPictureCount; ++i) {
        images.push_back(Rendered(ToolbarIcon(static_cast<ToolbarPicture>(i))));
    }
    ExpectDistinctDrawings(images, "toolbar");
}

TEST(Icons, LibraryPicturesByNumberWithTheClosedFolderForAnUnknownOne) {
    std::vector<QImage> images;
    for (int i = 0; i < kLibraryPictureCount; ++i) {
        images.push_back(Rendered(LibraryPicture(i)));
    }
    ExpectDistinctDrawings(images, "library");
    // 26 is included because the module tree numbers its own pictures from 26, and the library
    // must not know those numbers.
    for (int unknown : {-1, kLibraryPictureCount, 26}) {
        EXPECT_EQ(Rendered(LibraryPicture(unknown)), images[0]) << unknown;
    }
}

// The module tree shares the library's numbers 0 to 8 and adds its own from 26.
TEST(Icons, ModulePicturesByNumberWithTheModuleForAnUnknownOne) {
    std::vector<QImage> images;
    // This collects six module pictures, kDefaultModulePicture through kDefaultModulePicture + 5.
    // The library's closed folder is added as the seventh, so it must also differ from all six.
    for (int i = kDefaultModulePicture; i <= kDefaultModulePicture + 5; ++i) {
        images.push_back(Rendered(ModulePicture(i)));
    }
    images.push_back(Rendered(LibraryPicture(0)));
    ExpectDistinctDrawings(images, "module");
    EXPECT_EQ(Rendered(ModulePicture(0)), images.back());
    // 9 and 25 lie between the shared numbers 0 to 8 and the module's own numbers, and 32 lies
    // beyond them. Each is expected to fall back to images[0], the default module picture.
    for (int unknown : {-1, 9, 25, 32}) {
        EXPECT_EQ(Rendered(ModulePicture(unknown)), images[0]) << unknown;
    }
}

} // namespace
} // namespace vexa
