/*
 * Checks how the debug log echoes to standard error and how outside text is made fit for a
 * terminal. The echo tests switch an echo on, redirect standard error into a temporary file, log,
 * and compare what was captured. The switches are static state shared by the tests, so the fixture
 * turns both off after each one. The quoting tests mostly compare returned strings and capture
 * only the final printed line.
 */
#include "platform/core/Debug.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace hl {
namespace {

// Whatever the code under test writes to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        // Sends text already buffered to the old destination, so the capture does not start with
        // it.
        std::fflush(stderr);
        file_ = std::tmpfile();
        // A second descriptor keeps the real standard error open, because dup2 closes the one it
        // replaces.
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        // Covers a test that ends without calling Text(): descriptor 2 must be put back before the
        // file goes away.
        Restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture before reading, so later output is not recorded. A second call returns the
    // same text.
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(file_);
        // An int, so that a 0xFF byte stays distinct from EOF.
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    void Restore() {
        // -1 means already restored, so the destructor can follow Text() without closing the
        // descriptor twice.
        if (saved_ < 0) return;
        // Must come before dup2, or buffered text would go to the real standard error and miss the
        // file.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

class DebugTest : public ::testing::Test {
protected:
    void TearDown() override {
        Debug::SetEcho(false);
        Debug::SetWarningEcho(false);
    }
};

TEST_F(DebugTest, EachEchoedLogCallIsOneLineWhateverItsText) {
    Debug::SetEcho(true);
    StderrCapture capture;
    // The line break inside the text must come out as a backslash and an n, or the rest would look
    // like a second warning.
    Debug::LogWarning("remote key \"a\nwarning: forged\"");
    Debug::Log("bell \a, escape \x1b[2J, carriage return \r, tab\tkept");
    EXPECT_EQ(capture.Text(),
              "warning: remote key \"a\\nwarning: forged\"\n"
              "bell \\u0007, escape \\u001b[2J, carriage return \\r, tab\tkept\n");
}

TEST_F(DebugTest, WarningEchoShowsWarningsAndErrorsOnly) {
    Debug::SetWarningEcho(true);
    StderrCapture capture;
    Debug::Log("routine line");
    Debug::LogWarning("a warning");
    Debug::LogError("an error");
    EXPECT_EQ(capture.Text(), "warning: a warning\nerror: an error\n");
}

TEST_F(DebugTest, QuoteEscapesAndShortensOutsideText) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"PlayButton", "\"PlayButton\""},
        {"", "\"\""},
        {"two\nlines", "\"two\\nlines\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"\x1b[31m", "\"\\u001b[31m\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
        {std::string(200, 'k'), "\"" + std::string(Debug::kMaxQuoted, 'k') + "...\""},
        // A terminal acts on C1 controls (U+009B starts a command) and turns text round at the
        // bidirectional ones, though JSON lets them through.
        {"csi \xC2\x9B" "31m", "\"csi \\u009b31m\""},
        {"file\xE2\x80\xAEtxt.exe", "\"file\\u202etxt.exe\""},
        {"isolate \xE2\x81\xA6x\xE2\x81\xA9", "\"isolate \\u2066x\\u2069\""},
        {"line\xE2\x80\xA8sep", "\"line\\u2028sep\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Debug::Quote(c.text), c.quoted) << c.text;
}

TEST_F(DebugTest, PrintableTextKeepsQuotesAndEscapesWhatATerminalWouldActOn) {
    struct Case {
        std::string text;
        std::string printed;
    };
    const Case cases[] = {
        {"the stored setting \"x\" is \\", "the stored setting \"x\" is \\"},
        {"a\nhighline: forged", "a\\nhighline: forged"},
        {"title \x1b]0;owned\x07 del \x7F", "title \\u001b]0;owned\\u0007 del \\u007f"},
        {"c1 \xC2\x9B" "2J nel \xC2\x85", "c1 \\u009b2J nel \\u0085"},
        {"rlo \xE2\x80\xAE lrm \xE2\x80\x8E alm \xD8\x9C", "rlo \\u202e lrm \\u200e alm \\u061c"},
        // A raw 0x9B byte is a command on an 8-bit terminal: bytes that are not UTF-8 never pass.
        {"raw \x9B" "2J overlong \xC0\xAF", "raw \xEF\xBF\xBD" "2J overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"caf\xC3\xA9 \xF0\x9F\x8E\x88 tab\tkept", "caf\xC3\xA9 \xF0\x9F\x8E\x88 tab\tkept"},
    };
    for (const Case& c : cases) EXPECT_EQ(Debug::Printable(c.text), c.printed) << c.text;

    StderrCapture capture;
    // The text goes through the same escaping as the cases above, and the one real newline is the
    // line's own.
    Debug::PrintLine("highline: ", "one\ntwo \xE2\x80\xAE");
    EXPECT_EQ(capture.Text(), "highline: one\\ntwo \\u202e\n");
}

}  // namespace
}  // namespace hl
