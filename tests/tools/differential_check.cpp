// Checks one differential run where the controller may part from the simulation: every bit of
// Q and M that an output block fed by a flagged block writes must hold the controller value the
// simulation's warning named; every other bit must be the simulation's.
//
//   vexa-differential-check PROJECT.prg WARNINGS PC_AREAS CONTROLLER_AREAS
//
// WARNINGS holds the "warning: F/B at t=MS: simulation V, controller V" lines of vexaplc-cli
// simulate; the areas files hold its "Q: .." and "M: .." dump lines, or the controller's. A
// warning names a block, not a pin: the programs checked feed memory from blocks with one
// compared output.
#include "address.h"
#include "address_blocks.h"
#include "headless_session.h"
#include "numeric_blocks.h"
#include "virtual_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace vexa;

using Areas = std::map<char, std::vector<unsigned>>;

// Collects the byte values of every "Q:" and "M:" line under their letter, reading each
// whitespace-separated token as hexadecimal; lines of one letter append in file order, and all
// other lines are ignored. Example: "Q: 0A ff" and then "Q: 01" give Q = {0x0A, 0xFF, 0x01}.
Areas ReadAreas(const char* file) {
    Areas areas;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 2 && (line[0] == 'Q' || line[0] == 'M') && line[1] == ':') {
            std::istringstream bytes(line.substr(2));
            std::string byte;
            while (bytes >> byte) {
                areas[line[0]].push_back(static_cast<unsigned>(std::stoul(byte, nullptr, 16)));
            }
        }
    }
    return areas;
}

// Block name -> the controller value its warning named.
std::map<std::string, std::string> ReadWarnings(const char* file) {
    std::map<std::string, std::string> named;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The block name is the text between the first '/' and " at t=", and the value is
        // everything after the last ", controller " (13 characters, hence the offset below).
        // Example: "warning: MAIN/ADD3 at t=40: simulation 5, controller 7" maps ADD3 to "7".
        const auto slash = line.find('/');
        const auto at = line.find(" at t=");
        const auto controller = line.rfind(", controller ");
        if (line.rfind("warning: ", 0) != 0 || slash == std::string::npos ||
            at == std::string::npos || controller == std::string::npos) {
            continue;
        }
        // A later warning for the same block overwrites the earlier one, so only the last named
        // value is checked.
        named[line.substr(slash + 1, at - slash - 1)] = line.substr(controller + 13);
    }
    return named;
}

// Every area other than Q and M becomes 'I', which the dumps never hold, so main skips outputs to
// it.
char AreaLetter(Area area) {
    return area == Area::Q ? 'Q' : area == Area::M ? 'M' : 'I';
}

// What an output block writes: the bits it may change, and the bits the controller value makes.
struct Written {
    // mask[k] and bits[k] belong to byte byte + k of the area.
    char area = 'I';
    int byte = 0;
    std::vector<unsigned> mask;
    std::vector<unsigned> bits;
};

// Returns false for any block that is not a TbOUT, TiOUT or TrOUT, or whose address does not
// parse, and main then skips that block. Multi-byte values are laid out lowest byte first: a
// width-2 output at byte 4 with value "258" expects byte 4 = 0x02 and byte 5 = 0x01, each under
// mask 0xFF.
bool Encode(const TCustomDiagramBlock& out, const std::string& value, Written& written) {
    const auto* io = dynamic_cast<const TAddressBlock*>(&out);
    const std::string_view cls = out.ClassName();
    std::uint32_t raw = 0;
    int width = 0;
    if (cls == "TbOUT") {
        const BitAddress a = ParseBitAddress(io->StrAddress);
        if (a.result != ParseResult::Address) {
            return false;
        }
        // Only one bit is written: at bit 3 the mask is 0x08, and the expected bits are 0x08 when
        // the value is exactly "1" and 0 otherwise.
        written = {AreaLetter(a.area), a.byte, {1u << a.bit}, {value == "1" ? 1u << a.bit : 0u}};
        return true;
    }
    if (cls == "TiOUT") {
        const NumericAddress a = ParseNumericAddress(io->StrAddress);
        if (a.result != ParseResult::Address) {
            return false;
        }
        // The cast keeps the low 32 bits in two's complement, so "-1" expects 0xFF in every
        // written byte.
        raw = static_cast<std::uint32_t>(std::stoll(value));
        width = a.width;
        written = {AreaLetter(a.area), a.byte, {}, {}};
    } else if (cls == "TrOUT") {
        const RealAddress a = ParseRealAddress(io->StrAddress);
        if (a.result != ParseResult::Address) {
            return false;
        }
        const float real = std::strtof(value.c_str(), nullptr);
        std::memcpy(&raw, &real, sizeof raw);
        width = 4;
        written = {AreaLetter(a.area), a.byte, {}, {}};
    } else {
        return false;
    }
    for (int k = 0; k < width; ++k) {
        written.mask.push_back(0xFFu);
        written.bits.push_back((raw >> (8 * k)) & 0xFFu);
    }
    return true;
}

// The block whose output feeds the output block's input.
const TCustomDiagramBlock* Feeder(const TatDiagram& page, const TCustomDiagramBlock& out) {
    // A link may have the input pin at either end, so both ends are checked; the first link
    // touching the pin decides, and nullptr means the input is unlinked.
    const TLinkPoint* in = out.PinAt(0);
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        if (link.EndPin(LinkSide::Target) == in) {
            return link.Source().Anchor;
        }
        if (link.EndPin(LinkSide::Source) == in) {
            return link.Target().Anchor;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: vexa-differential-check PROJECT WARNINGS PC CONTROLLER\n");
        return 2;
    }
    HeadlessSession tool(VEXA_CATALOG_DIR);
    const OpenResult opened = tool.Open(argv[1]);
    for (const std::string& problem : opened.problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    // Problems are printed even when the project opens; only a failed open stops the check, with
    // the same exit code as a usage error.
    if (!opened.opened) {
        return 2;
    }
    const auto named = ReadWarnings(argv[2]);
    const Areas pc = ReadAreas(argv[3]);
    Areas controller = ReadAreas(argv[4]);
    if (!pc.contains('Q') || !pc.contains('M')) {
        std::printf("the simulation's Q and M areas are missing\n");
        return 1;
    }
    // explained holds, per area and byte, the bits that some warning accounts for; it starts at
    // all zeros with the simulation's size.
    Areas explained;
    for (const auto& [letter, bytes] : pc) {
        explained[letter].assign(bytes.size(), 0u);
        // operator[] gives an area missing from the controller file an empty vector, so it is
        // reported as 0 bytes rather than skipped.
        if (controller[letter].size() != bytes.size()) {
            std::printf("the %c area has %zu bytes on the controller, %zu in the simulation\n",
                        letter, controller[letter].size(), bytes.size());
            return 1;
        }
    }
    int failures = 0;
    int checked = 0;
    for (const TatDiagram* page : tool.session.CurrentProject().Pages()) {
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            const TCustomDiagramBlock& out = page->Block(i);
            const TCustomDiagramBlock* feeder = Feeder(*page, out);
            const auto warning = feeder != nullptr ? named.find(feeder->Name) : named.end();
            Written written;
            if (warning == named.end() || !Encode(out, warning->second, written) ||
                !pc.contains(written.area)) {
                continue;
            }
            ++checked;
            auto& area = controller[written.area];
            for (std::size_t k = 0; k < written.mask.size(); ++k) {
                const std::size_t at = static_cast<std::size_t>(written.byte) + k;
                // Bits are marked explained before the comparison, so a wrong bit is reported here
                // once and not again by the loop below; an output that reaches past the dumped
                // bytes makes at() throw.
                explained[written.area].at(at) |= written.mask[k];
                if ((area.at(at) & written.mask[k]) != written.bits[k]) {
                    std::printf("%s named controller %s, but %c byte %zu holds %02X\n",
                                feeder->Name.c_str(), warning->second.c_str(), written.area, at,
                                area[at]);
                    ++failures;
                }
            }
        }
    }
    for (const auto& [letter, bytes] : pc) {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            // Only bits that no warning explains are compared: with explained 0x08, keep is 0xF7,
            // so a difference in bit 3 is ignored.
            const unsigned keep = ~explained[letter][at] & 0xFFu;
            if ((bytes[at] & keep) != (controller[letter][at] & keep)) {
                std::printf("%c byte %zu: simulation %02X, controller %02X, and no warning says "
                            "why\n",
                            letter, at, bytes[at], controller[letter][at]);
                ++failures;
            }
        }
    }
    std::printf("%d outputs of flagged blocks hold the named controller values, %d failures\n",
                checked, failures);
    return failures == 0 ? 0 : 1;
}
