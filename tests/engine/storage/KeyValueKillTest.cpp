// A game killed at any moment (the phone's task killer, a crash) leaves the prefs file at
// exactly its last flush: a real child process writes in a loop and is killed mid-work.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/KeyValueTestSupport.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

// The progress record of save number n: big enough that a flush writes several pages.
std::string SaveNumber(int n) {
    std::string save = "{\"save\":" + std::to_string(n) + ",\"rows\":[";
    for (int i = 0; i < 100; ++i) save += (i ? "," : "") + std::to_string(n * 1000 + i);
    return save + std::string(2000, ' ') + "]}";
}

// More rows than the game has, so that one flush is many statements and a kill lands inside
// one more often than not.
constexpr int kRows = 30;

std::string RowKey(int row) {
    return "row" + std::to_string(row);
}

// The child: carries on from the save it finds, flushing one whole state after another and
// telling the parent the number of each flushed save. Between flushes it changes everything
// again, so there is always work in memory that must never reach the file.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int report) {
    KeyValueStore store(file);
    int n = static_cast<int>(store.GetFloat("counter"));
    store.SetString("scratch", std::string(3000, 'u'));
    for (;;) {
        ++n;
        store.SetFloat("counter", static_cast<float>(n));
        store.SetString("PermanentStore", SaveNumber(n));
        for (int row = 0; row < kRows; ++row) store.SetString(RowKey(row), std::to_string(n));
        if (n % 3 == 0) store.DeleteKey("scratch");
        if (!store.Flush()) _exit(3);
        if (write(report, &n, sizeof n) != sizeof n) _exit(4);

        store.SetFloat("counter", -1.0f);
        store.SetString("PermanentStore", "unflushed");
        store.SetString("scratch", std::string(3000, 'u'));
        for (int row = 0; row < kRows; row += 2) store.DeleteKey(RowKey(row));
    }
}

TEST(KeyValueKill, AWriterKilledMidWorkLeavesExactlyALastFlushedState) {
    test::TempDir dir;
    const auto file = dir / KeyValueStore::kFileName;
    int previous = 0;
    // Each round kills the writer after a different number of flushes and a different pause, so
    // the kill falls at a different point of its work (the pause only moves that point; the
    // checks hold wherever it falls). The next round's writer carries on from the file the last
    // one left.
    struct Round {
        int flushesBeforeKill;
        int pauseMicroseconds;
    };
    for (Round round : {Round{1, 0}, Round{2, 30}, Round{5, 70}, Round{9, 150}, Round{14, 300},
                        Round{20, 600}, Round{27, 1100}, Round{40, 2000}}) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeEnds[0]);
            WriteUntilKilled(file, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        int reported = 0;
        for (int i = 0; i < round.flushesBeforeKill; ++i)
            ASSERT_EQ(read(pipeEnds[0], &reported, sizeof reported), sizeof reported);
        usleep(static_cast<useconds_t>(round.pauseMicroseconds));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself: " << status;
        // Reports already in the pipe when the writer died.
        for (int n; read(pipeEnds[0], &n, sizeof n) == sizeof n;) reported = n;
        close(pipeEnds[0]);

        LogCapture log;
        KeyValueStore store(file);
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(store.MovedAsidePath().empty());
        // The flush that was under way when the writer died may have committed before it could
        // say so; nothing later, nothing half, nothing unflushed.
        int n = static_cast<int>(store.GetFloat("counter", -2.0f));
        EXPECT_TRUE(n == reported || n == reported + 1) << "on disk " << n << ", last reported " << reported;
        EXPECT_GT(n, previous);
        EXPECT_EQ(store.GetString("PermanentStore"), SaveNumber(n));
        for (int row = 0; row < kRows; ++row)
            EXPECT_EQ(store.GetString(RowKey(row)), std::to_string(n)) << row;
        EXPECT_EQ(store.HasKey("scratch"), n % 3 != 0);
        previous = n;
    }
}

}  // namespace
