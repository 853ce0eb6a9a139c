// The one reader of files and standard input: every byte, the limit a caller sets, and the
// system's reason for an input that cannot be read.

#include "platform/file_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "support/run_binary.h"

namespace trafoc {
namespace {

using test::TempDir;
using test::writeFile;

std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

TEST(FileReader, EveryByteInPiecesAndThenTheEnd) {
    TempDir dir;
    const std::string bytes = patterned(200'000);  // several blocks of the reader
    writeFile(dir.file("f"), bytes);
    FileReader reader(dir.file("f"));
    EXPECT_EQ(reader.error(), "");
    std::string got;
    for (auto piece = reader.next(); !piece.empty(); piece = reader.next())
        got.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(reader.next().empty());
    EXPECT_EQ(reader.error(), "");
}

TEST(FileReader, AtMostTheLimitAndOneByteMore) {
    TempDir dir;
    const std::string bytes = patterned(100'000);
    writeFile(dir.file("f"), bytes);
    for (const std::size_t most : {std::size_t{100'000}, std::size_t{99'999}, std::size_t{10}}) {
        SCOPED_TRACE(most);
        FileReader reader(dir.file("f"));
        std::string text;
        EXPECT_TRUE(reader.readAtMost(most, text));
        EXPECT_EQ(text, bytes.substr(0, std::min(bytes.size(), most + 1)));
    }
    // An endless input stops one byte past the limit.
    FileReader zeros("/dev/zero");
    std::string text;
    EXPECT_TRUE(zeros.readAtMost(1 << 20, text));
    EXPECT_EQ(text.size(), (1u << 20) + 1);
}

TEST(FileReader, StandardInputIsADash) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int saved = ::dup(STDIN_FILENO);
    ASSERT_EQ(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
    ::close(ends[0]);
    std::thread writer([&] {
        EXPECT_EQ(::write(ends[1], "keys\n", 5), 5);
        ::close(ends[1]);
    });
    std::string text;
    {
        FileReader reader("-");
        EXPECT_TRUE(reader.readAtMost(100, text));
    }
    writer.join();
    // Where a dash names a file, it is one.
    {
        FileReader file("-", Dash::IsAFile);
        std::string none = "former";
        EXPECT_FALSE(file.readAtMost(100, none));
        EXPECT_EQ(file.error(), std::strerror(ENOENT));
    }
    // Standard input stays open after the reader.
    EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    EXPECT_EQ(text, "keys\n");
}

TEST(FileReader, AnInputThatCannotBeReadGivesTheSystemsReason) {
    TempDir dir;
    struct Case {
        std::string path;
        int error;
    };
    for (const Case& c : {Case{dir.file("missing"), ENOENT}, Case{dir.path(), EISDIR}}) {
        SCOPED_TRACE(c.path);
        FileReader reader(c.path);
        std::string text = "former";
        EXPECT_FALSE(reader.readAtMost(100, text));
        EXPECT_EQ(reader.error(), std::strerror(c.error));
        EXPECT_EQ(text, "");
        EXPECT_TRUE(reader.next().empty());
    }
}

}  // namespace
}  // namespace trafoc
