// A name that another program keeps pointing now at a regular file, now at
// a FIFO: neither reading nor saving may ever open the FIFO, not even for a
// moment, since a writer waiting on it would be let through. Every real
// open of the FIFO shows as an inotify IN_OPEN event on it (an O_PATH
// descriptor makes none).
#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

using namespace fixtures;

namespace {

struct Race {
    int rounds;
    const char* what;
    std::function<void(const std::string&)> call;
};

// How often the FIFO was opened while call ran rounds times on a name
// swapped between it and a regular file as fast as the kernel allows.
int OpensOfTheFifo(const Race& race)
{
    TempFolder folder;
    const std::string name = folder.Path("a.mp3");
    const std::string other = folder.Path("swap");
    WriteFile(name, Tag(TextFrame("TIT2", "Old")) + Audio(2000));
    EXPECT_EQ(::mkfifo(other.c_str(), 0644), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, other.c_str(), IN_OPEN), 0);

    std::atomic<bool> done{false};
    std::thread swapper([&] {
        while (!done.load())
            ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
    for (int round = 0; round < race.rounds; ++round)
        race.call(name);
    done = true;
    swapper.join();

    int opens = 0;
    alignas(struct inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(at);
            opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
            at += sizeof(struct inotify_event) + event->len;
        }
    ::close(watch);
    return opens;
}

TEST(FifoRace, NeitherReadingNorSavingEverOpensAFifoSwappedIn)
{
    const Race races[] = {
        {300000, "reads", [](const std::string& path) { TID3v2().ReadTag(path); }},
        {100000, "saves",
         [](const std::string& path) {
             TID3v2 tag;
             tag.SetTitle("New");
             tag.WriteTag(path);
         }},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.what);
        const int opens = OpensOfTheFifo(race);
        std::printf("FIFO race: %d opens of the FIFO in %d %s\n", opens, race.rounds, race.what);
        EXPECT_EQ(opens, 0);
    }
}

}  // namespace
