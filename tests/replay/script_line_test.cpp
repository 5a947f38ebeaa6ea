/*
 * Feeds single script lines to the reader and checks either the exact command and argument that
 * come back or the full text of the error. A result is a variant of command or error, and the
 * command is a variant again, so commandOf opens both layers for the good lines. The bad lines are
 * opened in the second test's own loop. Both go through read, which fixes the window design to
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "replay/script_line.h"
#include "window/lapkor_design.h"

namespace {

replay::ScriptLine read(std::string_view line) {
    return replay::readScriptLine(window::kLapkor, line);
}

// A wrong kind of result is recorded as a failure and answered with a default Command, so the
// caller's next comparisons still run. This needs every Command to be default constructible.
template <typename Command>
Command commandOf(std::string_view line) {
    // The result needs a name here because get_if returns a pointer into it.
    const replay::ScriptLine read_ = read(line);
    EXPECT_TRUE(std::holds_alternative<replay::ScriptCommand>(read_)) << line;
    const auto* command = std::get_if<replay::ScriptCommand>(&read_);
    EXPECT_TRUE(command && std::holds_alternative<Command>(*command)) << line;
    return command && std::holds_alternative<Command>(*command) ? std::get<Command>(*command)
                                                                : Command{};
}

TEST(ScriptLine, ReadsEachCommandWithItsArgument) {
    using namespace replay::script;
    commandOf<Blank>("");
    commandOf<Blank>(" \t# 130 ms");
    commandOf<Load>("load");
    commandOf<Dump>("  dump\r");
    EXPECT_EQ(commandOf<Tick>("timer1").timer.row, window::Timer1.row);
    EXPECT_EQ(commandOf<Tick>("timer2").timer.row, window::Timer2.row);
    EXPECT_EQ(commandOf<Key>("key -32768").code, -32768);
    EXPECT_EQ(commandOf<Draw>("random\t0.25").value, 0.25);
    EXPECT_EQ(commandOf<Seed>("seed 18446744073709551615").seed, 18446744073709551615U);
    EXPECT_EQ(commandOf<Advance>("advance 2147483647").by, 2147483647);
}

TEST(ScriptLine, SaysWhatIsWrongWithoutThrowing) {
    const struct {
        std::string line, message;
    } cases[] = {
        {"Timer1", "unknown command 'Timer1'"},
        {"label5", "unknown command 'label5'"},
        {"timer1 now", "'timer1' takes no argument, not 'now'"},
        {"key", "'key' needs an argument"},
        {"advance -1", "milliseconds '-1' is out of range 0 to 2147483647"},
        // Below 1 as written, but 1 once rounded to a double.
        {"random 0.9999999999999999999",
         "random number '0.9999999999999999999' rounds to 1, which is not in [0, 1)"},
        {"random .99999999999999999999",
         "random number '.99999999999999999999' rounds to 1, "
         "which is not in [0, 1)"},
        {"random 1.0", "random number '1.0' is not in [0, 1)"},
        // Below 0 as written, though it rounds to -0.
        {"random -0." + std::string(400, '0') + "1",
         "random number '-0." + std::string(37, '0') + "'... is not in [0, 1)"},
    };
    for (const auto& c : cases) {
        const replay::ScriptLine line = read(c.line);
        const auto* error = std::get_if<replay::ScriptError>(&line);
        // Stops at the first line that parses after all, since the next check dereferences the
        // pointer.
        ASSERT_NE(error, nullptr) << c.line;
        // Long arguments are quoted in part: the last case has 404 characters, of which the
        // message keeps 40, the "-0." and 37 zeros.
        EXPECT_EQ(error->what(), c.message);
    }
}

}  // namespace
