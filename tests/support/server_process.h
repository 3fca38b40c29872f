#pragma once
// A game_server process listening on a free loopback port (it is started with `--port 0` and tells its
// port on its first line of output), ended with SIGTERM when the object goes. `port` stays 0 when the
// process did not start or said nothing. Its stderr goes to `log`.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class ServerProcess {
public:
    // Runs `binary --port 0` followed by `args`.
    ServerProcess(const std::string& binary, std::vector<std::string> args, const std::string& log = "/dev/null") {
        args.insert(args.begin(), {binary, "--port", "0"});
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[128] = {};
        if (_pid > 0 && lines && std::fgets(line, sizeof line, lines) &&
            std::sscanf(line, "listening on 127.0.0.1:%d", &port) != 1)
            port = 0;
        if (lines)
            std::fclose(lines);
        else
            close(out[0]);
    }
    ~ServerProcess() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port = 0;

private:
    pid_t _pid = -1;
};

}  // namespace testsupport
