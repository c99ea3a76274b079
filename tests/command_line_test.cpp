// The program's answer to its arguments: the usage, the version, and one
// error line plus the usage for anything else.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Next = CommandLineAnswer::Next;

CommandLineAnswer answer(std::vector<std::string_view> arguments)
{
    // Forwards to answer_command_line; the views point at string literals, which last for the
    // whole program, so they stay valid through the call.
    return answer_command_line(arguments);
}

TEST(CommandLine, NoArgumentsStartsTheProgramSilently)
{
    CommandLineAnswer const a = answer({});
    // The empty list is the only case here that goes on to start the program; every other answer
    // below exits.
    EXPECT_EQ(a.next, Next::StartProgram);
    EXPECT_EQ(a.standard_output, "");
    EXPECT_EQ(a.standard_error, "");
}

TEST(CommandLine, VersionIsTheProductNameAndVersionText)
{
    CommandLineAnswer const a = answer({ "--version" });
    EXPECT_EQ(a.next, Next::Exit);
    EXPECT_EQ(a.exit_status, 0);
    EXPECT_EQ(a.standard_output, "Lumetra 1.00.0001\n");
    EXPECT_EQ(a.standard_error, "");
}

TEST(CommandLine, HelpGivesTheOneFormTheOptionsAndTheManualPage)
{
    CommandLineAnswer const a = answer({ "--help" });
    EXPECT_EQ(a.next, Next::Exit);
    EXPECT_EQ(a.exit_status, 0);
    EXPECT_EQ(a.standard_error, "");
    EXPECT_TRUE(a.standard_output.starts_with("Usage: lumetra\n")) << a.standard_output;
    // Only parts of the usage are checked, so its wording can change freely as long as each named
    // part stays.
    for (std::string_view part : { "monitor", "--help", "--version", "man lumetra" })
        EXPECT_NE(a.standard_output.find(part), std::string::npos) << "the usage lacks " << part;
}

TEST(CommandLine, AnythingElseIsOneErrorLineAndTheUsageWithStatusTwo)
{
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view named; // the argument the error line names
    };
    // Only one argument is accepted: after a valid option the second argument is named, and an
    // unknown first argument is named even when a valid option follows.
    const Case cases[] = {
        { { "-h" }, "-h" },
        { { "--Version" }, "--Version" },
        { { "--version=1" }, "--version=1" },
        { { "" }, "" },
        { { "-" }, "-" },
        { { "--" }, "--" },
        { { "menu" }, "menu" },
        { { "--help", "--version" }, "--version" },
        { { "--version", "--version" }, "--version" },
        { { "extra", "--help" }, "extra" },
    };
    // The usage comes from the help answer itself, so the error path must print exactly the text
    // that --help prints.
    std::string const usage = answer({ "--help" }).standard_output;
    for (const Case& c : cases) {
        CommandLineAnswer const a = answer(c.arguments);
        // For "menu" the expected text is the prefixed line ending "unexpected argument 'menu'",
        // then a newline and the whole usage; an empty argument gives two quotes with nothing
        // between them.
        std::string const expected = "lumetra: unexpected argument '" + std::string(c.named) + "'\n" + usage;
        EXPECT_EQ(a.next, Next::Exit) << expected;
        EXPECT_EQ(a.exit_status, 2) << expected;
        EXPECT_EQ(a.standard_output, "") << expected;
        EXPECT_EQ(a.standard_error, expected);
    }
}

}
