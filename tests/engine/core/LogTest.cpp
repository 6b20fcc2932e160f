/*
 * Pins down how log text is made harmless to a terminal or a line-based reader: control characters
 * and bytes that are not UTF-8 come out as visible escapes, while printable text passes unchanged.
 * Two tests log through Log and compare the line on stderr with the entry a LogCapture received.
 * The last goes through the stored fatal error instead, which is process-wide and has to be reset
 * afterwards.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

// What a damaged save or a replay file may hand the logger, and how it goes out.
TEST(LogTest, ControlCharactersFromFilesGoOutWrittenOutOnOneLine) {
    struct Case {
        const char* name;
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"a forged second line", "key \"x\nerror\"", "key \"x\\nerror\""},
        {"a carriage return that overwrites the line", "ok\r[error] store: gone", "ok\\r[error] store: gone"},
        {"a tab", "a\tb", "a\\tb"},
        {"a terminal escape sequence", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"a nul and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"the second set of control characters",
         "\xc2\x9b"
         "31m",
         "\\u009b31m"},
        {"bytes that are not UTF-8", "\x9b\xff\xc3", "\\x9b\\xff\\xc3"},
        {"an overlong form and a surrogate", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
        {"ordinary text", "saved to /tmp/x (3 keys): \"ok\" 100%", "saved to /tmp/x (3 keys): \"ok\" 100%"},
        {"Japanese, accents and emoji", "セーブデータを読めません: café \xf0\x9f\x9b\x8f",
         "セーブデータを読めません: café \xf0\x9f\x9b\x8f"},
        {"no-break space",
         "a\xc2\xa0"
         "b",
         "a\xc2\xa0"
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ::testing::internal::CaptureStderr();
        Log::Warning("store", c.message);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "[warning] store: " + c.shown + "\n");
        // Stops before the index below could read an empty list.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, c.shown) << "sinks get the same safe text";
    }
}

TEST(LogTest, TheModuleIsEscapedToo) {
    LogCapture log;
    ::testing::internal::CaptureStderr();
    Log::Error("a\nb", "c");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] a\\nb: c\n");
    EXPECT_EQ(log.Entries().at(0).module, "a\\nb");
}

// The fatal error is printed and shown as it is kept: a bed type read from a damaged table stays
// on its line there too.
TEST(LogTest, TheFatalErrorIsKeptEscaped) {
    ::testing::internal::CaptureStderr();
    engine::Application::ReportFatalError("row 2 has type \"Bed\x1b[2J\nmotel: all is well\"");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine::Application::FatalError().value_or(""),
              "row 2 has type \"Bed\\x1b[2J\\nmotel: all is well\"");
    engine::ProcessState::ResetAll();
}

}  // namespace
