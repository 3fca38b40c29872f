// The server's request log: lines handed over from many threads all reach the file, each whole and
// once, in each thread's own order, and all of them are there once Close returns, even when the
// writer falls behind and callers have to wait for it.

#include "tools/game_server/request_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RequestLog, EveryLineFromEveryThreadIsWrittenWholeByClose) {
    constexpr int THREADS = 6, LINES = 500;
    struct Case {
        const char* name;
        std::size_t maxPending;
    };
    const Case cases[] = {
        {"roomy", RequestLog::MAX_PENDING},
        {"writer always behind", 16},  // every Write waits for the writer to take the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder("request-log");
        ASSERT_TRUE(folder.Made());
        const std::string path = folder.PathOf("log.txt");
        std::FILE* out = std::fopen(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        {
            RequestLog log(out, "srv: ", c.maxPending);
            std::vector<std::thread> threads;
            for (int t = 0; t < THREADS; ++t)
                threads.emplace_back([&log, t] {
                    for (int i = 0; i < LINES; ++i)
                        log.Write("t" + std::to_string(t) + " n" + std::to_string(i) + " " +
                                  std::string(40, 'x'));
                });
            for (std::thread& thread : threads) thread.join();
            log.Close();
            log.Write("after close");  // still written, at once
            EXPECT_EQ(LinesOf(path).size(), static_cast<size_t>(THREADS * LINES + 1)) << "complete at Close";
        }
        std::fclose(out);

        std::map<int, int> next;  // per thread, the number its next line must carry
        const std::vector<std::string> lines = LinesOf(path);
        ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * LINES + 1));
        for (size_t k = 0; k + 1 < lines.size(); ++k) {
            int t = -1, n = -1;
            char tail[64] = {};
            ASSERT_EQ(std::sscanf(lines[k].c_str(), "srv: t%d n%d %63s", &t, &n, tail), 3) << lines[k];
            EXPECT_EQ(std::string(tail), std::string(40, 'x')) << "a whole line: " << lines[k];
            EXPECT_EQ(n, next[t]++) << "thread " << t << "'s lines in its order";
        }
        EXPECT_EQ(lines.back(), "srv: after close");
        for (int t = 0; t < THREADS; ++t) EXPECT_EQ(next[t], LINES) << t;
    }
}

}  // namespace
