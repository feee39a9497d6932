// Reading reopens each file through the process's own descriptor folder,
// kept open from one read to the next: a child made by fork() must reach
// its own descriptors through it, not its parent's of the same number, and
// threads that read at once each their own file.
#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace fixtures;

namespace {

std::string TitledFile(const std::string& title)
{
    return Tag(TextFrame("TIT2", title)) + Audio(600);
}

// The exit code of a forked child that runs check: 0 when it held.
int InChild(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(check() ? 0 : 1);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool ReadsTitle(const std::string& path, const std::string& title)
{
    TID3v2 tag;
    return tag.ReadTag(path) && tag.Title() == title;
}

TEST(OwnDescriptors, AForkedChildReadsItsOwnFile)
{
    TempFolder folder;
    WriteFile(folder.Path("parent.mp3"), TitledFile("The parent's"));
    WriteFile(folder.Path("child.mp3"), TitledFile("The child's"));
    // The parent's folder is open before the fork.
    ASSERT_TRUE(ReadsTitle(folder.Path("parent.mp3"), "The parent's"));
    EXPECT_EQ(InChild([&] {
                  // And a grandchild, from a child whose folder is its own.
                  return ReadsTitle(folder.Path("child.mp3"), "The child's") &&
                         InChild([&] { return ReadsTitle(folder.Path("parent.mp3"), "The parent's"); }) == 0;
              }),
              0);
    EXPECT_TRUE(ReadsTitle(folder.Path("parent.mp3"), "The parent's"));
}

// In a new child, so that the threads find no folder kept yet and open it
// together.
TEST(OwnDescriptors, ThreadsReadingAtOnceEachReadTheirOwnFile)
{
    constexpr int kThreads = 8;
    constexpr int kReads = 50;
    TempFolder folder;
    for (int i = 0; i < kThreads; ++i)
        WriteFile(folder.Path(std::to_string(i) + ".mp3"), TitledFile("File " + std::to_string(i)));
    EXPECT_EQ(InChild([&] {
                  std::atomic<bool> allRight{true};
                  std::vector<std::thread> threads;
                  for (int i = 0; i < kThreads; ++i)
                      threads.emplace_back([&, i] {
                          for (int read = 0; read < kReads; ++read)
                              if (!ReadsTitle(folder.Path(std::to_string(i) + ".mp3"), "File " + std::to_string(i)))
                                  allRight = false;
                      });
                  for (std::thread& thread : threads)
                      thread.join();
                  return allRight.load();
              }),
              0);
}

}  // namespace
