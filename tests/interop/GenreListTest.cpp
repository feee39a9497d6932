// The genre names that a reference such as "(17)" stands for are mutagen's,
// number for number: a reference read by us and by mutagen gives the same
// name, and a number past the end of the list is no name for either.
#include "Programs.h"

#include "tag/format/GenreNames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace interop {

namespace {

TEST(GenreList, IsMutagensNumberForNumber)
{
    if (!PythonHas("mutagen"))
        GTEST_SKIP() << "needs python3-mutagen (the mutagen module of " << kPython << ")";
    const RunResult run = interop::Run({kPython, "-c",
                                        "from mutagen._constants import GENRES\n"
                                        "print('\\n'.join(GENRES))\n"},
                                       {"PYTHONIOENCODING=latin-1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> theirs;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        theirs.push_back(line);
    ASSERT_EQ(theirs.size(), 192u);
    for (std::size_t n = 0; n < theirs.size(); ++n) {
        const auto ours = ID3v2::GenreName(n);
        ASSERT_TRUE(ours) << n;
        EXPECT_EQ(std::string(*ours), theirs[n]) << n;
    }
    EXPECT_FALSE(ID3v2::GenreName(theirs.size()));
}

}  // namespace

}  // namespace interop
