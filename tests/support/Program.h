#pragma once

// Runs the motel program as a player or tester would, for the tests that check what it prints
// and how it exits. The test program is built with MOTEL_PROGRAM naming the program's file.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

struct ProgramRun {
    int status = -1;     // the exit code; -1 when it did not exit normally
    std::string output;  // standard output and error together
};

inline ProgramRun RunProgram(const std::string& arguments) {
    ProgramRun run;
    std::string command = MOTEL_PROGRAM;
    command += " ";
    command += arguments;
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Whether what the program printed holds `part`.
inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace test
