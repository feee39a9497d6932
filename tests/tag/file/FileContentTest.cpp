// The compare of two files' bytes walks the first file's runs of data: its
// holes are never read, yet they must be zeros in the second file, and every
// byte of data must match, wherever the second file's own holes are.
#include "tag/file/FileContent.h"
#include "tag/file/FileHandle.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fixtures;

namespace {

constexpr off_t kLength = 8 << 20;
constexpr off_t kBlock = 4096;

struct Piece {
    off_t at;
    std::string bytes;
};

// A file of kLength bytes (plus the shift in front) that holds the pieces
// and holes elsewhere.
ID3v2::FileHandle Sparse(const std::string& path, off_t shift, const std::vector<Piece>& pieces)
{
    ID3v2::FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    for (const Piece& piece : pieces)
        EXPECT_EQ(::pwrite(file.Get(), piece.bytes.data(), piece.bytes.size(), shift + piece.at),
                  static_cast<ssize_t>(piece.bytes.size()));
    EXPECT_EQ(::ftruncate(file.Get(), shift + kLength), 0);
    return file;
}

TEST(FileContent, TheCompareSkipsHolesButSeesWhatDiffers)
{
    const std::string data = Audio(3 * kBlock);
    const std::string zeros(kBlock, '\0');
    std::string changed = data;
    changed[kBlock + 5] ^= 1;
    struct Case {
        const char* name;
        std::vector<Piece> a;
        off_t shift;  // where b's bytes begin, as behind a new tag
        std::vector<Piece> b;
        bool same;
    };
    const Case cases[] = {
        {"the same data and holes", {{kBlock, data}, {4 << 20, data}}, 0, {{kBlock, data}, {4 << 20, data}}, true},
        {"the same behind a shift of 37 bytes", {{kBlock, data}, {4 << 20, data}}, 37,
         {{kBlock, data}, {4 << 20, data}}, true},
        {"a byte of data changed", {{kBlock, data}}, 0, {{kBlock, changed}}, false},
        {"data in b where a has a hole", {{kBlock, data}}, 0, {{kBlock, data}, {6 << 20, data}}, false},
        {"data in a where b has a hole", {{kBlock, data}, {6 << 20, data}}, 0, {{kBlock, data}}, false},
        {"zeros written in b where a has a hole", {{kBlock, data}}, 0, {{kBlock, data}, {6 << 20, zeros}}, true},
        {"zeros written in a where b has a hole", {{kBlock, data}, {6 << 20, zeros}}, 0, {{kBlock, data}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const ID3v2::FileHandle a = Sparse(folder.Path("a"), 0, c.a);
        const ID3v2::FileHandle b = Sparse(folder.Path("b"), c.shift, c.b);
        EXPECT_EQ(ID3v2::SameBytes(a.Get(), 0, b.Get(), c.shift, kLength), c.same);
    }
}

}  // namespace
