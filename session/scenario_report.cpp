/*
 * Turns scenario results into the lines the test command prints and into a JUnit XML report. Both
 * go through one list of failure lines: each failed check, then the fault, then warnings (only
 * when strict). So the printed lines under FAIL and the failure elements match one for one, in the
 * same order.
 */
#include "scenario_report.h"

#include "number_format.h"

namespace vexa {

namespace {

struct FailureLine {
    std::string type; // check, fault, warning
    std::string text; // without the indent
};

// Warnings add lines only when strict, which matches Passed: it ignores them otherwise.
std::vector<FailureLine> Failures(const ScenarioResult& result, bool strict) {
    const std::string file = result.file.filename().string();
    std::vector<FailureLine> lines;
    for (const CheckFailure& failure : result.failures) {
        lines.push_back({"check", file + ":" + std::to_string(failure.line) + ": at " +
                                      FormatGeneral(failure.atMs) + " ms: expected " +
                                      failure.expected + ", got " + failure.got});
    }
    if (result.fault) {
        lines.push_back(
            {"fault", file + ": at " + FormatGeneral(result.faultMs) + " ms: " + *result.fault});
    }
    if (strict) {
        for (const std::string& warning : result.warnings) {
            lines.push_back({"warning", file + ": " + warning});
        }
    }
    return lines;
}

// Text for an attribute or element: the markup characters escaped, and the control characters
// that XML 1.0 cannot hold (a panel line may show any byte) replaced.
std::string Xml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Only bytes below 0x20, other than tab and newline, become '?'. So a carriage return
            // is replaced, and a byte at 0x80 or above passes unchanged because the test casts to
            // unsigned char.
            out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' ? '?' : c;
        }
    }
    return out;
}

} // namespace

std::vector<std::string> ResultLines(const ScenarioResult& result, bool strict) {
    // A passed result takes one line, with the count of expectations evaluated.
    if (result.Passed(strict)) {
        return {"PASS " + result.name + " (" + std::to_string(result.checks) + " checks)"};
    }
    std::vector<std::string> lines{"FAIL " + result.name};
    for (const FailureLine& failure : Failures(result, strict)) {
        lines.push_back("  " + failure.text);
    }
    return lines;
}

std::string JUnitReport(const std::vector<ScenarioResult>& results, bool strict,
                        std::string_view suite) {
    // Counts scenarios, not failure lines: a scenario with three failed checks and a fault adds
    // one.
    int failed = 0;
    for (const ScenarioResult& result : results) {
        failed += result.Passed(strict) ? 0 : 1;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Errors and skipped are always zero here, since every scenario that does not pass is reported
    // as a failure.
    xml += "<testsuite name=\"" + Xml(suite) + "\" tests=\"" + std::to_string(results.size()) +
           "\" failures=\"" + std::to_string(failed) + "\" errors=\"0\" skipped=\"0\">\n";
    for (const ScenarioResult& result : results) {
        xml += "  <testcase name=\"" + Xml(result.name) + "\" classname=\"" + Xml(suite) +
               "\" file=\"" + Xml(result.file.string()) + "\"";
        // A passed testcase closes itself; a failed one stays open for its failure elements.
        if (result.Passed(strict)) {
            xml += " assertions=\"" + std::to_string(result.checks) + "\"/>\n";
            continue;
        }
        xml += " assertions=\"" + std::to_string(result.checks) + "\">\n";
        for (const FailureLine& failure : Failures(result, strict)) {
            // The same escaped text goes in both the message attribute and the element body.
            xml += "    <failure type=\"" + failure.type + "\" message=\"" + Xml(failure.text) +
                   "\">" + Xml(failure.text) + "</failure>\n";
        }
        xml += "  </testcase>\n";
    }
    return xml + "</testsuite>\n";
}

} // namespace vexa
