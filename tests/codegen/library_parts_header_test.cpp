#include "library_parts_header.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

const std::string kHead =
    "/* The parts of the controller library this program uses, written with the program.\r\n"
    "   The build finds this header before the library's function.h, which has them all. */\r\n"
    "#ifndef VX_FUNCTION_H\r\n"
    "#define VX_FUNCTION_H\r\n\r\n"
    "#define VX_SELECTED\r\n";
const std::string kTail = "\r\n#include <vx_library.h>\r\n\r\n#endif\r\n";

// A program without blocks still selects: it gets the system part and no block type.
TEST(LibraryPartsHeader, SelectsEveryIdentifierOfTheProgram) {
    EXPECT_EQ(LibraryPartsHeaderBytes({}), kHead + kTail);
    EXPECT_EQ(LibraryPartsHeaderBytes({"TbAND", "TpTimer", "TINT_TO_FLT"}),
              kHead +
                  "#define VX_USE_TbAND\r\n#define VX_USE_TpTimer\r\n"
                  "#define VX_USE_TINT_TO_FLT\r\n" +
                  kTail);
}

// A control identifier from a file may be anything; only a C identifier can name a structure.
TEST(LibraryPartsHeader, LeavesOutWhatIsNoCIdentifier) {
    EXPECT_EQ(LibraryPartsHeaderBytes({"", "1st", "T-x", "T x", "\xD0\x9F", "_T9"}),
              kHead + "#define VX_USE__T9\r\n" + kTail);
}

} // namespace
} // namespace vexa
