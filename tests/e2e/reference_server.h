#pragma once
// The reference game server on a free loopback port, stopped when the test ends; `url` is empty
// when it did not start. Extra arguments go after the port and the database (shell-free).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

class ReferenceServer {
public:
    explicit ReferenceServer(const std::string& db, std::vector<std::string> extra = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {GAME_SERVER, "--port", "0", "--db", db};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], 1);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            close(out[0]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        _out = fdopen(out[0], "r");
        char line[128] = {};
        if (_out && std::fgets(line, sizeof line, _out)) {
            std::string text(line);
            text.erase(text.find_last_not_of("\r\n") + 1);
            const std::string prefix = "listening on ";
            if (text.rfind(prefix, 0) == 0) url = "http://" + text.substr(prefix.size()) + "/";
        }
    }
    ~ReferenceServer() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        if (_out) std::fclose(_out);
    }
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    std::string url;

private:
    pid_t _pid = -1;
    FILE* _out = nullptr;
};

}  // namespace e2e
