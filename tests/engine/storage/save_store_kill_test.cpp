// A process killed in the middle of saving must leave a whole record behind.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/save_store.h"
#include "engine/storage/sqlite_db.h"
#include "tests/engine/storage/storage_test_fixture.h"
#include "engine/core/json.h"

namespace engine {
namespace {

constexpr const char* KEY = "progress";
constexpr int SAVES_BEFORE_KILL = 20;
constexpr int ROUNDS = 16;

std::string Item(std::int64_t i) { return "item-" + std::to_string(i) + "-红包"; }

// Runs in the child: saves a record one item longer each time, reporting each commit with one byte.
// The padding makes the record span several pages, so that a torn write would show.
[[noreturn]] void SaveUntilKilled(const std::string& path, std::size_t padding, int reportFd) {
    SaveStore store;
    if (!store.Open(path)) _exit(2);
    Json record = store.Load(KEY).value_or(Json{{"n", 0}, {"items", Json::array()}});
    record["padding"] = std::string(padding, 'p');
    // Bounded so that a child whose parent vanished cannot run on for ever (a closed pipe also ends it).
    for (int saves = 0; saves < 1000000; ++saves) {
        const std::int64_t n = record["n"].get<std::int64_t>();
        record["items"].push_back(Item(n));
        record["n"] = n + 1;
        if (!store.Save(KEY, record)) _exit(3);
        const char tick = '.';
        if (write(reportFd, &tick, 1) != 1) _exit(4);
    }
    _exit(0);
}

// Reads up to count ticks; gives up if the child goes quiet for long, which means it is stuck or gone.
int ReadTicks(int fd, int count) {
    int seen = 0;
    while (seen < count) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 30000) <= 0) break;
        char buffer[64];
        const auto wanted = std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(count - seen));
        const ssize_t got = read(fd, buffer, wanted);
        if (got <= 0) break;
        seen += static_cast<int>(got);
    }
    return seen;
}

// Killing the moment a tick arrives always hits the child at the same point of its loop, before the
// page writes. A different amount of busy work per round moves the kill across the whole save.
void BusyWork(int round) {
    std::uint32_t seed = 2166136261u ^ static_cast<std::uint32_t>(round) * 16777619u;
    seed = seed * 1103515245u + 12345u;
    volatile std::uint32_t sink = 0;
    for (std::uint32_t i = 0, end = (seed >> 8) % 200000u; i < end; ++i) sink = sink + i;
}

using SaveStoreKillTest = StorageTest;

TEST_F(SaveStoreKillTest, KilledWhileSavingLeavesOneWholeVersion) {
    const std::vector<std::size_t> paddings = {6000, 12000, 20000, 40000};
    std::int64_t committed = 0;  // saves the children reported as done, over all rounds
    for (int round = 0; round < ROUNDS; ++round) {
        const std::size_t padding = paddings[static_cast<std::size_t>(round) % paddings.size()];
        SCOPED_TRACE("round " + std::to_string(round) + ", padding " + std::to_string(padding));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(savePath, padding, fds[1]);
        }
        close(fds[1]);
        const int ticks = ReadTicks(fds[0], SAVES_BEFORE_KILL);
        if (round > 0) BusyWork(round);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        ASSERT_EQ(ticks, SAVES_BEFORE_KILL) << "the saving child stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        committed += ticks;

        log.Clear();
        SaveStore store;
        ASSERT_TRUE(store.Open(savePath));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_FALSE(std::filesystem::exists(savePath + ".corrupt-1"));
        EXPECT_EQ(store.Keys(), std::vector<std::string>{KEY});

        const std::optional<Json> record = store.Load(KEY);
        ASSERT_TRUE(record.has_value());
        ASSERT_TRUE((*record)["n"].is_number_integer());
        const std::int64_t n = (*record)["n"].get<std::int64_t>();
        const Json& items = (*record)["items"];
        ASSERT_EQ(static_cast<std::int64_t>(items.size()), n);
        EXPECT_EQ(items.front(), Item(0));
        EXPECT_EQ(items.back(), Item(n - 1));
        EXPECT_EQ((*record)["padding"].get<std::string>().size(), padding);
        // Every save reported before the kill was committed, so none of them may be lost.
        EXPECT_GE(n, committed);
        committed = n;

        SqliteDb raw;
        ASSERT_TRUE(raw.Open(savePath));
        SqliteStatement check = raw.Prepare("PRAGMA integrity_check");
        ASSERT_EQ(check.Step(), SqliteStatement::StepResult::Row);
        EXPECT_EQ(check.ColumnText(0), "ok");
    }
}

}  // namespace
}  // namespace engine
