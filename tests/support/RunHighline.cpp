/*
 * Starts the binary as a child process, gathers its printed text and its exit status, and builds
 * on that a traced headless run whose files lie in one folder. RunTraced puts its own arguments
 * first, passes the whole list to RunHighline and reads the trace only after that call has waited
 * for the child to end.
 */
#include "tests/support/RunHighline.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/Files.h"

extern char** environ;

namespace hl::test {

RunResult RunHighline(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    std::vector<std::string> argv{HIGHLINE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers reach into the strings of argv, so argv must stay unchanged until the spawn
    // is done.
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, HIGHLINE_BINARY, &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // read reports the end only when no write end is open, so the loop below would never finish if
    // the parent kept this one.
    close(pipeFds[1]);
    RunResult result;
    if (rc != 0) {
        close(pipeFds[0]);
        result.output = "spawn failed";
        return result;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after draining: a child blocked on a full pipe could not exit.
    waitpid(pid, &status, 0);
    // A child ended by signal 9 gives 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::vector<nlohmann::json> RunTraced(const TempDir& dir, const std::vector<std::string>& args, const std::string& script) {
    std::vector<std::string> all = {"--headless", "--prefs", dir.File("prefs.json"), "--trace", dir.File("trace.jsonl")};
    if (!script.empty()) {
        all.push_back("--script");
        all.push_back(dir.Write("run.script", script));
    }
    all.insert(all.end(), args.begin(), args.end());
    const RunResult result = RunHighline(all);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return ReadTrace(dir.File("trace.jsonl"));
}

std::string AcceptedStore(const std::string& ints) {
    return R"({"version":1,"ints":{"PP":1)" + (ints.empty() ? "" : "," + ints) + "}}";
}

}  // namespace hl::test
