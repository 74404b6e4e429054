// A process killed (SIGKILL) at any moment while it writes the store: the next launch always
// finds the last written values or the ones before, never a broken or empty store.

#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "UserDefaultTestFixture.h"

using engine::UserDefault;

namespace {

// Two keys written together, so a mix of two writes would show.
std::string textFor(int counter) {
    return std::string(static_cast<size_t>(counter % 97), 'x') + std::to_string(counter);
}

[[noreturn]] void writeForever(int announceFd) {
    UserDefault& store = UserDefault::getInstance();
    int counter = store.getIntegerForKey("COUNTER", 0);
    for (int i = 0; i < 1000000; ++i) {
        ++counter;
        // Announced before the write starts: the parent then knows the newest value possible.
        if (::write(announceFd, &counter, sizeof counter) != sizeof counter) break;
        store.setIntegerForKey("COUNTER", counter);
        store.setStringForKey("TEXT", textFor(counter));
        store.flush();
    }
    ::_exit(0);
}

// The last counter the child announced, or `none` when it announced nothing.
int lastAnnounced(int fd, int none) {
    int last = none;
    int value = 0;
    while (::read(fd, &value, sizeof value) == sizeof value) last = value;
    return last;
}

}  // namespace

TEST_F(UserDefaultTest, KillDuringWritesLeavesTheLastOrPreviousValues) {
    std::mt19937 rng(20240601);  // fixed: a failure can be replayed
    // A write takes about a millisecond with its syncs: kills land before, inside and between writes.
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int stored = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        UserDefault::destroyInstance();  // the child loads from disk itself
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeForever(fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int newest = lastAnnounced(fds[0], stored);
        ::close(fds[0]);

        UserDefault& store = UserDefault::getInstance();
        int counter = store.getIntegerForKey("COUNTER", 0);
        if (newest == stored) {
            EXPECT_EQ(counter, stored);
        } else {
            EXPECT_TRUE(counter == newest || counter == newest - 1) << counter << " vs " << newest;
        }
        if (counter > 0) {
            EXPECT_EQ(store.getStringForKey("TEXT"), textFor(counter));
        }
        stored = counter;
    }
    EXPECT_GT(stored, 0);  // the writes got going at all
}
