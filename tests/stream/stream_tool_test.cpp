// The stream tool, run as a user runs it.
#include "text/Codec.h"
#include "ui/qt/Text.h"
#include "text/Cp1251.h"
#include "support.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run left behind: the bytes that reached the pipe, and the shell's exit status, or -1
// where it did not end by exiting.
struct ToolRun {
    std::string output;
    int exit_code;
};

// Runs the tool with `arguments` through the shell; `2>&1` and pipes may be part of them.
ToolRun run(const std::string& arguments)
{
    // popen() connects standard output alone, so messages on standard error reach `output` only
    // when `arguments` redirects them.
    std::string command = std::string(TRAMZEL_STREAM) + " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun result{{}, -1};
    std::array<char, 1 << 16> buffer;
    // Reading on to end of file comes before pclose(), or the tool could find its reader gone. The
    // length is passed along because kind 3 may write NUL bytes.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(StreamTool, WritesExactlyTheCountAskedFor)
{
    // In cp1251 a character is one byte, so the size of the output is the count itself.
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        ToolRun result = run("--kind " + std::to_string(kind) + " --count 12345 --seed 1 --encoding cp1251");
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.output.size(), 12345u);
    }
}

// The tool draws and writes 64 KiB characters at a time: a count ends inside a block, at its
// edge or just past it, and the first block may be the last.
TEST(StreamTool, WritesExactlyTheCountAtTheEdgesOfItsWriteBlock)
{
    // With a block of 65536, these counts end in the first block, one short of its edge, on the
    // edge, one character into the second block, and one into the third (2 x 65536 + 1).
    for (unsigned long count : {1ul, 65535ul, 65536ul, 65537ul, 131073ul}) {
        for (const char* encoding : {"cp1251", "utf-8"}) {
            SCOPED_TRACE(std::to_string(count) + " " + encoding);
            ToolRun result = run("--kind 3 --count " + std::to_string(count) + " --seed 2 --encoding " + encoding);
            EXPECT_EQ(result.exit_code, 0);
            // UTF-8 spends one to three bytes on these characters, so the output is decoded before
            // counting. QString counts UTF-16 units, and a character of Windows-1251 takes one.
            const auto characters = std::string_view(encoding) == "cp1251"
                ? static_cast<qsizetype>(result.output.size())
                : QString::fromUtf8(result.output.data(), static_cast<qsizetype>(result.output.size())).size();
            EXPECT_EQ(characters, static_cast<qsizetype>(count));
        }
    }
}

TEST(StreamTool, TheSameSeedGivesTheSameStream)
{
    // The two commands also differ in the order of the options and in "--seed 9" against
    // "--seed=9", so both spellings have to mean the same.
    EXPECT_EQ(run("--count 1000 --seed 9").output, run("--seed=9 --count=1000").output);
    EXPECT_NE(run("--count 1000 --seed 9").output, run("--count 1000 --seed 10").output);
}

TEST(StreamTool, Utf8WritesEachByteAsTheCharacterWindows1251GivesIt)
{
    // The runs differ in encoding alone, so the shared seed draws the same codes. 200000
    // characters cross three block edges, the last at 196608.
    std::string bytes = run("--kind 3 --count 200000 --seed 4 --encoding cp1251").output;
    std::string utf8 = run("--kind 3 --count 200000 --seed 4 --encoding utf-8").output;
    // Code 0 is a NUL byte, 0x98 the control U+0098.
    EXPECT_EQ(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), platform::qt::to_qstring(platform::to_unicode(bytes)));
}

TEST(StreamTool, StopsQuietlyWhenTheReaderGoes)
{
    // Without --count the stream has no end: a tool that missed its reader's leaving would keep
    // the read loop below waiting.
    test::Watchdog watchdog(std::chrono::seconds(20), "the endless stream");
    char errors[] = "/tmp/tramzel-stream-XXXXXX";
    // mkstemp() writes the chosen name over the X's, which is why `errors` is an array and not a
    // pointer to a literal. The descriptor is closed at once because the shell opens the file by
    // name.
    close(mkstemp(errors));
    // The tool's own exit status, then whatever it said on standard error: "0" and nothing.
    std::string command = "bash -c '" + std::string(TRAMZEL_STREAM) + " 2>" + errors
        + " | head -c 100 >/dev/null; echo ${PIPESTATUS[0]}; cat " + errors + "'";
    // popen() starts sh, so the command calls bash itself: PIPESTATUS is a bash array. Its first
    // entry is the tool's status, where $? would give that of head.
    FILE* pipe = popen(command.c_str(), "r");
    std::string said;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        said += static_cast<char>(c);
    pclose(pipe);
    std::remove(errors);
    // A tool ended by SIGPIPE would show here as 141 (128 + 13), and a message would follow the
    // number.
    EXPECT_EQ(said, "0\n");
}

TEST(StreamTool, BadOptionsAreNamedInOneLineAndExitWithTwo)
{
    struct Case {
        const char* arguments;
        // Text that the one line of the message has to contain.
        const char* named;
    };
    // 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit number holds. 150 is
    // refused for want of --strip, 99 and 201 for their own values.
    const Case cases[] = {
        {"--colour", "--colour"},
        {"--kind 4", "--kind"},
        {"--kind", "--kind"},
        {"--count -1", "--count"},
        {"--count 12x", "--count"},
        {"--seed", "--seed"},
        {"--encoding latin1", "--encoding"},
        {"extra", "extra"},
        {"--count 18446744073709551616", "too large"},
        {"--speed 150", "--speed goes with --strip"},
        {"--strip --speed 99", "--speed"},
        {"--strip --speed 201", "--speed"},
        {"--strip --count 5", "--count"},
        {"--strip", "not one"}, // standard output is no terminal here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Redirections apply from left to right: standard error takes the pipe first, then
        // standard output is dropped, so `output` holds the messages alone. The other order would
        // drop both.
        ToolRun result = run(std::string(c.arguments) + " 2>&1 >/dev/null");
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
}

TEST(StreamTool, HelpAndVersion)
{
    ToolRun help = run("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.output.find("usage: tramzel-stream"), std::string::npos);
    ToolRun version = run("--version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.output, std::string("tramzel-stream ") + TRAMZEL_VERSION + "\n");
}

// Whatever it was asked to write, output that cannot be written (a full disk) ends it with
// exit code 1 and one line, as its manual says.
TEST(StreamTool, OutputThatCannotBeWrittenExitsWithOne)
{
    for (const char* arguments : {"--help", "-h", "--version", "--count 10", "--kind 3 --encoding cp1251"}) {
        SCOPED_TRACE(arguments);
        // /dev/full opens normally but fails a write as a full disk does. Standard error already
        // points at the pipe by then.
        ToolRun result = run(std::string(arguments) + " 2>&1 >/dev/full");
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_NE(result.output.find("cannot write"), std::string::npos) << result.output;
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
}

TEST(StreamTool, TheManualPageDescribesEveryOptionOfTheHelp)
{
    // TRAMZEL_SOURCE_DIR has to be a string literal, since the compiler joins it to the path that
    // follows.
    EXPECT_GE(test::expect_manual_describes(TRAMZEL_SOURCE_DIR "/packaging/man/tramzel-stream.1", run("--help").output), 8);
}

// Over millions of characters each kind keeps its law.
TEST(StreamTool, EachKindKeepsItsLawOverMillionsOfCharacters)
{
    // 2520000 is 126 x 20000, so a share of 1/126 comes to exactly 20000 characters. It has to
    // equal the count written in the commands below.
    const long n = 2'520'000;
    auto stream = [](int kind, int seed) {
        return test::count_bytes(run("--kind " + std::to_string(kind) + " --count 2520000 --encoding cp1251 --seed "
            + std::to_string(seed)).output);
    };
    test::expect_law(stream(0, 11), {{test::digits, 0.1}});
    // In parts of 126, 26 capitals at two parts make 52 and ten digits make 10, which leaves 64
    // for the Cyrillic letters.
    test::expect_law(stream(2, 12), {{test::latin_capitals, 2.0 / 126}, {test::cyrillic_letters, 1.0 / 126},
        {test::digits, 1.0 / 126}});
    test::expect_law(stream(3, 13), {{test::all_bytes(), 1.0 / 256}});

    std::string letters = run("--kind 1 --count 2520000 --seed 14 --encoding cp1251").output;
    // The searches below would pass on an empty output, so a wrong size ends the test here.
    ASSERT_EQ(letters.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(test::bytes_outside(test::count_bytes(letters), test::model_letters), std::vector<int>{});
    EXPECT_EQ(letters.find("  "), std::string::npos);
    EXPECT_EQ(letters.find(std::string(" ") + "ь"_cp1251[0]), std::string::npos);
    EXPECT_NE(letters[0], ' ');
}

} // namespace
