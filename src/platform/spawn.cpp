#include "platform/spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

bool Spawn(const char* program, const std::string& argument) {
    std::string prog(program);
    std::string arg(argument);
    char* argv[] = {prog.data(), arg.data(), nullptr};
    // Started through a short-lived middle process: the program becomes
    // init's child, so it is reaped by init when it ends and never lingers
    // here as a zombie. Only the middle process is waited for, at once.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t started = 0;
        const bool ok = posix_spawnp(&started, program, nullptr, nullptr, argv, environ) == 0;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
