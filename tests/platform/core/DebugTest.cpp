/*
 * Checks what Debug echoes to standard error and how Quote renders text. StderrCapture points the
 * descriptor at a temporary file; Text() puts the real stream back before it reads, so calling it
 * ends the capture. The echo switches are static, so the fixture turns both off after each test.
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
        // Text buffered before the capture must go to the old destination, not into the file.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        Restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Text() {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    void Restore() {
        // -1 means already restored, so the destructor changes nothing after Text().
        if (saved_ < 0) return;
        // Pending text must go out while the descriptor still points at the file.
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
    // Valid UTF-8 passes unchanged, while the stray byte FF becomes the replacement character EF
    // BF BD. The 200-letter text is cut to kMaxQuoted letters, and the dots go inside the closing
    // quote.
    const Case cases[] = {
        {"PlayButton", "\"PlayButton\""},
        {"", "\"\""},
        {"two\nlines", "\"two\\nlines\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"\x1b[31m", "\"\\u001b[31m\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
        {std::string(200, 'k'), "\"" + std::string(Debug::kMaxQuoted, 'k') + "...\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Debug::Quote(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace hl
