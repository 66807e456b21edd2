// Runs a command-line action with its two output streams caught in memory,
// for the tests of --import, --stats and the like.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

struct CommandRun {
    int code = 0;
    std::string out, err;
};

// `command(out, err)` returns the exit code and writes to the two streams.
template <typename Command>
CommandRun CatchOutput(Command command) {
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    CommandRun run;
    run.code = command(out, err);
    std::fclose(out);
    std::fclose(err);
    run.out.assign(outText, outSize);
    run.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return run;
}
