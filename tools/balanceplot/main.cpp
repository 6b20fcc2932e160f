// Draws autoplay reports as a plot of the money earned per stage over game time, for tuning the
// stages (docs/balance.md):
//
//   motel_balanceplot --out docs/balance.svg [--cleared-only] /tmp/bal-1.json /tmp/bal-2.json ...
//
// Exits 1 naming the file and the place when a report cannot be read, 2 on a wrong command line.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/balanceplot/Plot.h"
#include "tools/balanceplot/Report.h"

namespace {

// Prints the problem, if there is one, and the usage to stderr. It returns the exit code 2 so that
// callers can return its result directly; --help passes null and returns 0 instead.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "motel_balanceplot: %s\n", problem);
    std::fprintf(stderr,
                 "usage: motel_balanceplot --out FILE.svg [--title TEXT] [--cleared-only] REPORT.json...\n"
                 "  draws the money earned per stage over game time from autoplay reports\n"
                 "  (motel --headless --autoplay --report REPORT.json); --cleared-only leaves out\n"
                 "  the stages a run did not clear\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    balanceplot::PlotOptions options;
    std::vector<std::string> files;
    // Options and report files may come in any order, and a repeated option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(nullptr);
            return 0;
        }
        if (arg == "--cleared-only") {
            options.clearedOnly = true;
        } else if (arg == "--out" || arg == "-o" || arg == "--title") {
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with a dash.
            if (i + 1 >= argc) return Usage((arg + " needs a value").c_str());
            (arg == "--title" ? options.title : out) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" also lands here; it does not stand for standard input.
            return Usage(("unknown option '" + arg + "'").c_str());
        } else {
            files.push_back(arg);
        }
    }
    if (out.empty()) return Usage("--out is needed");
    if (files.empty()) return Usage("no report given");

    std::vector<balanceplot::Report> reports;
    // All reports are read before the output is opened, so a bad one ends the run with an existing
    // picture untouched.
    for (const std::string& file : files) {
        try {
            reports.push_back(balanceplot::ReadReport(file));
        } catch (const balanceplot::ReportError& error) {
            std::fprintf(stderr, "motel_balanceplot: %s\n", error.what());
            return 1;
        }
    }
    const std::string svg = balanceplot::PlotSvg(reports, options);
    std::ofstream stream(out, std::ios::binary | std::ios::trunc);
    stream << svg;
    stream.close();
    // Checked after close, which flushes the buffer, so this one test covers a failed open, a
    // failed write and a failed flush.
    if (!stream) {
        std::fprintf(stderr, "motel_balanceplot: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("motel_balanceplot: %zu report(s) drawn into %s\n", reports.size(), out.c_str());
    return 0;
}
