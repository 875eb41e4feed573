/*
 * Runs PlayerPrefs against real files in a temporary folder and checks what survives closing,
 * crashes, damaged content, odd file types and failed writes. The store is one per process and
 * reached through static calls, so a test opens it, changes it, closes it and reopens it to see
 * what reached the disk. Three outside signs back this up: the names in the folder, the file's
 * inode, which changes when an atomic write puts a new file in place, and the captured log lines.
 * Tests that need a kill or a process-wide limit fork a child for it and examine the file
 * afterwards in the parent.
 */
#include "platform/services/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Fifo.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Returns an empty string when the file cannot be opened, so a missing file and an empty one look
// alike here. Binary mode keeps the bytes exact.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes by length, not up to a terminator, so content with a NUL byte in it arrives whole.
// Existing content is cut off first.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sorted because directory iteration has no set order. Names starting with a dot are included, so
// a temporary left behind makes an exact comparison fail.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives 0 when the file cannot be examined. Two missing files would therefore compare equal, so a
// test has to know that the file exists before it trusts an unchanged value.
ino_t Inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Each test gets its own folder; the store is back in memory afterwards.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "highline-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so the pattern has to be a
        // modifiable string and holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "prefs.json";
    }
    void TearDown() override {
        // The store has to be closed before its folder goes: closing writes unsaved changes, and
        // the store would otherwise carry over into the next test.
        PlayerPrefs::Close();
        std::error_code ec;
        // The error_code form does not throw on a failed removal, so cleaning up cannot turn a
        // passed test into a failed one.
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
    fs::path file_;
};

// Compares floats by representation, because == treats 0.0f and -0.0f as equal and a NaN as
// different from itself.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST_F(PlayerPrefsTest, ValuesSurviveClosingAndReopeningExactly) {
    const std::vector<int> ints = {
        0, 1, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    std::vector<float> floats = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 0.1f,
                                 -2.5f,
                                 1.0f / 3.0f,
                                 16777217.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    // A fixed seed gives the same sequence on each run. Taking raw 32-bit patterns spreads the
    // values over all exponents, including very small and very large ones, which a uniform range
    // would hardly reach.
    std::mt19937 random(7);
    while (floats.size() < 2000) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaNs are left out because their exact bits are not promised to survive; one is checked
        // separately below with isnan.
        if (!std::isnan(f)) floats.push_back(f);
    }
    // The NUL string needs its length of 10 given (3 + 1 + 6), as a plain literal would end after
    // "nul". The last one holds two- and four-byte UTF-8 sequences.
    const std::vector<std::string> strings = {"", "Manual", "quote \" backslash \\ newline \n tab \t",
                                              std::string("nul\0inside", 10),
                                              "\xC3\xA9t\xC3\xA9 \xF0\x9F\x99\x82"};

    PlayerPrefs::Open(file_);
    for (std::size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
        PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i)
        PlayerPrefs::SetString("string" + std::to_string(i), strings[i]);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one. The byte FF cannot occur in valid UTF-8.
    PlayerPrefs::SetString("not utf-8",
                           "a\xFF"
                           "b");
    // Nothing was flushed explicitly, so this close is what writes the file.
    PlayerPrefs::Close();

    // The capture starts after the writing, so the check for an empty log below covers the
    // reopening and the reads.
    test::TraceCapture log;
    PlayerPrefs::Open(file_);
    // The default of 99 is not among the stored values, so a lost key cannot pass for a kept one.
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 99), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("float" + std::to_string(i), 99.0f)), Bits(floats[i]))
            << "float " << i << " was " << floats[i];
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString("string" + std::to_string(i), "?"), strings[i]);
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    // The invalid byte comes back as U+FFFD, the replacement character, encoded as EF BF BD; the
    // text around it is untouched.
    EXPECT_EQ(PlayerPrefs::GetString("not utf-8"),
              "a\xEF\xBF\xBD"
              "b");
    // A whole-number float stays a float: it is not read back as an integer key.
    EXPECT_EQ(PlayerPrefs::GetInt("float2", -7), -7);
    // "int2" holds -1, which would convert to a float without loss, yet the default is returned:
    // the type has to match, not just the value.
    EXPECT_EQ(PlayerPrefs::GetFloat("int2", -7.5f), -7.5f);
    EXPECT_TRUE(log.LogTexts().empty());

    const json file = json::parse(ReadFile(file_));
    EXPECT_EQ(file["version"], 1);
    EXPECT_TRUE(file["ints"]["int1"].is_number_integer());
    // "float2" is 1.0f. It has to be written with a fraction or exponent, or a JSON parser would
    // read it as an integer.
    EXPECT_TRUE(file["floats"]["float2"].is_number_float());
    // 0.1f widened to double is about 0.10000000149, so equality with the double 0.1 shows that
    // the file holds the short text 0.1 and not the widened digits.
    EXPECT_EQ(file["floats"]["float3"].get<double>(), 0.1)
        << "floats are written in their short form when exact";
    // JSON has no number for NaN, so it is stored as a string inside the floats section.
    EXPECT_EQ(file["floats"]["nan"], "nan");
}

TEST_F(PlayerPrefsTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("I", 5);
    PlayerPrefs::SetFloat("F", 2.5f);
    PlayerPrefs::SetString("S", "text");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Each key is read through all the getters; the defaults differ from every stored value, so a
    // conversion between types would show.
    const Case cases[] = {
        {"I", 5, -1.0f, "default"},
        {"F", -1, 2.5f, "default"},
        {"S", -1, -1.0f, "text"},
        {"missing", -1, -1.0f, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString);
        EXPECT_EQ(PlayerPrefs::GetStringView(c.key, "default"), c.asString);
        // Wrapped in a string_view to compare characters; comparing the two const char pointers
        // would compare addresses.
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string_view(c.key) != "missing");
    }

    // A key takes the type of its last write.
    PlayerPrefs::SetString("I", "now a string");
    // The string replaced the integer under the same key, so no old integer is left to be found.
    EXPECT_EQ(PlayerPrefs::GetInt("I", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("I"), "now a string");

    PlayerPrefs::DeleteKey("F");
    EXPECT_FALSE(PlayerPrefs::HasKey("F"));
    EXPECT_EQ(PlayerPrefs::GetFloat("F", 3.0f), 3.0f);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("S"));
    EXPECT_FALSE(PlayerPrefs::HasKey("I"));
}

// --- a crash in the middle of a write ---

constexpr int kKeysPerType = 30;

// Derives all 91 values, 30 of each type and "gen", from one number. A file that mixed two writes
// would then hold keys that disagree, which ConsistentGeneration looks for. The text must stay the
// same in both functions.
void WriteGeneration(int generation) {
    const std::string text = "generation " + std::to_string(generation) + " padding the file out a little";
    for (int k = 0; k < kKeysPerType; ++k) {
        const std::string n = std::to_string(k);
        PlayerPrefs::SetInt("i" + n, generation);
        PlayerPrefs::SetFloat("f" + n, static_cast<float>(generation) + 0.25f);
        PlayerPrefs::SetString("s" + n, text);
    }
    PlayerPrefs::SetInt("gen", generation);
}

// The generation every key of the open store holds, or nullopt (with failures) when they disagree.
std::optional<int> ConsistentGeneration() {
    // Generations start at 1, so 0 can stand for a store that has not been written yet. HasKey
    // separates that from a stored 0.
    const int generation = PlayerPrefs::GetInt("gen", 0);
    if (generation == 0 && !PlayerPrefs::HasKey("gen")) {
        // Values without "gen" would mean that part of a generation was loaded, so this is a
        // failure and not an empty store.
        if (PlayerPrefs::HasKey("i0")) {
            ADD_FAILURE() << "keys without a generation";
            return std::nullopt;
        }
        return 0;
    }
    const std::string text = "generation " + std::to_string(generation) + " padding the file out a little";
    for (int k = 0; k < kKeysPerType; ++k) {
        const std::string n = std::to_string(k);
        // Comparing the floats with == works because both sides compute the same expression and
        // the store keeps floats exactly.
        if (PlayerPrefs::GetInt("i" + n, -1) != generation ||
            PlayerPrefs::GetFloat("f" + n, -1.0f) != static_cast<float>(generation) + 0.25f ||
            PlayerPrefs::GetString("s" + n) != text) {
            ADD_FAILURE() << "key " << k << " does not hold generation " << generation;
            return std::nullopt;
        }
    }
    return generation;
}

// The child writes generation after generation, reporting each one that FlushIfDirty put on disk
// with one byte on the pipe, until the parent kills it.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
    PlayerPrefs::Open(file);
    // Continues from what the previous round left on disk, so the numbers keep growing over the
    // rounds and the parent can compare them.
    int generation = PlayerPrefs::GetInt("gen", 0);
    for (;;) {
        WriteGeneration(++generation);
        PlayerPrefs::FlushIfDirty();
        // A failed save ends the child with an exit code. The parent expects death by SIGKILL, so
        // it reports this as a writer that stopped by itself. _exit skips the exit handlers and
        // buffered output inherited from the test process.
        if (PlayerPrefs::HasUnsavedChanges()) ::_exit(3);
        // Sent after the flush, so a byte in the pipe stands for a generation already on disk. The
        // kernel keeps the bytes when the child is killed.
        if (::write(reportFd, "+", 1) != 1) ::_exit(4);
    }
}

TEST_F(PlayerPrefsTest, AStoreKilledInTheMiddleOfWritingReopensToTheOldOrTheNewValues) {
    constexpr int kRounds = 40;
    // The seed fixes the delays, but where a kill lands still depends on scheduling, so the checks
    // below accept either outcome of the write that was interrupted.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int generation = 0;
    int roundsThatAdvanced = 0;
    test::TraceCapture log;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        // The child reports through this pipe. After the fork the parent closes its own copy of
        // the write end; otherwise the read loop below would wait forever for an end of file.
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            RunWriter(file_, report[1]);
        }
        ::close(report[1]);
        // Every other round waits for the first completed write, so that most kills land in a
        // write and not in the child's start-up.
        int reported = 0;
        if (round % 2 == 1) {
            pollfd ready{report[0], POLLIN, 0};
            // Waits up to ten seconds for data but does not read it, so the first byte is still
            // counted with the others later.
            ASSERT_EQ(::poll(&ready, 1, 10000), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is opened here, so that nothing else writes to it
        // or counts as a temporary during the check.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself: " << status;
        char bytes[4096];
        // Reads until end of file, which comes once the dead child's write end is closed; the
        // number of bytes is the number of reported generations.
        for (ssize_t n; (n = ::read(report[0], bytes, sizeof bytes)) > 0;) reported += static_cast<int>(n);
        ::close(report[0]);

        PlayerPrefs::Open(file_);
        const std::optional<int> now = ConsistentGeneration();
        // Closed before the next fork, so the next child does not inherit a store that is already
        // open on the file.
        PlayerPrefs::Close();
        ASSERT_TRUE(now.has_value());
        // Every reported write is on disk; at most one more finished its rename unreported.
        EXPECT_GE(*now, generation + reported);
        EXPECT_LE(*now, generation + reported + 1);
        if (*now > generation) ++roundsThatAdvanced;
        generation = *now;
        // Opening removed any temporary the kill left behind, and nothing was set aside as broken.
        if (generation > 0) {
            EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"prefs.json"});
        }
    }
    EXPECT_TRUE(log.LogTexts().empty());
    // At least 10 of the 40 rounds. The odd ones wait for a completed write, so they alone should
    // give 20; fewer would mean that the kills came before any work.
    EXPECT_GE(roundsThatAdvanced, kRounds / 4) << "too few rounds wrote anything to test";
}

// --- damaged files ---

TEST_F(PlayerPrefsTest, ADamagedFileIsSetAsideWithOneLogLineAndTheDefaultsServe) {
    struct Case {
        const char* name;
        // A std::string, not a C string, because one row holds a NUL byte in the middle: 16 bytes
        // of JSON, the NUL and 21 more make the 38 passed in.
        std::string text;
    };
    // "A" sorts before the faulty entry, so a file loaded half-way would show it.
    const Case cases[] = {
        {"garbage", "this is not JSON \x01\x02"},
        {"empty file", ""},
        {"truncated", R"({"version":1,"ints":{"A":1,"Coins":12},"floats":{"Sou)"},
        {"root is an array", "[1,2,3]"},
        {"root is a string", R"("prefs")"},
        {"unknown version", R"({"version":2,"ints":{"A":1}})"},
        {"version is an object", R"({"version":{"major":1},"ints":{"A":1}})"},
        {"invalid UTF-8", "{\"ints\":{\"A\":1},\"strings\":{\"Scenario\":\"\xFF\"}}"},
        // Deep enough to overflow the stack of anything that walks the value recursively.
        {"version nested 90,000 deep", "{\"ints\":{\"A\":1},\"version\":" + std::string(90000, '[') +
                                           std::string(90000, ']') + "}"},
        {"a value nested deep", "{\"ints\":{\"A\":1,\"Coins\":" + std::string(5000, '[') + std::string(5000, ']') + "}}"},
        // The parser would stop at the NUL and keep "A", dropping the rest at the next save.
        {"a NUL byte", std::string("{\"ints\":{\"A\":1}}\0{\"ints\":{\"Coins\":12}}", 38)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so the file set aside by the previous one is not
        // counted.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteFile(file_, c.text);

        test::TraceCapture log;
        PlayerPrefs::Open(file_);
        // "A" is well formed in several of the rows, but a file that is damaged as a whole
        // contributes nothing, not even the entries before the fault.
        EXPECT_FALSE(PlayerPrefs::HasKey("A"));
        // The truncated row has Coins at 12, so getting the default 5 shows that its readable part
        // was not used.
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), 5);
        EXPECT_EQ(PlayerPrefs::GetFloat("Sound", 1.0f), 1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("Scenario", "Manual"), "Manual");

        const std::vector<std::string> names = FolderNames(folder_);
        // A single name: the damaged file was moved, and no new prefs.json is written until
        // something changes.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("prefs.json.broken-", 0), 0u) << names[0];
        // The stamp has a fixed width, so equal length means that no counter was added to a name
        // that was free.
        EXPECT_EQ(names[0].size(), std::string("prefs.json.broken-20261223-101500").size()) << names[0];
        EXPECT_EQ(ReadFile(folder_ / names[0]), c.text) << "the damaged file is kept as it was";

        const std::vector<std::string> lines = log.LogTexts();
        ASSERT_EQ(lines.size(), 1u);
        // The deepest row is over 180,000 characters long, so copying the content into the message
        // would break this limit at once.
        EXPECT_LT(lines[0].size(), 400u) << "the damaged content is not copied into the line";
        EXPECT_NE(lines[0].find(file_.string() + " could not be read ("), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("moved aside to " + (folder_ / names[0]).string()), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find("starting from defaults"), std::string::npos) << lines[0];

        // The game goes on: the next save makes a good file again.
        PlayerPrefs::SetInt("Coins", 3);
        PlayerPrefs::Close();
        PlayerPrefs::Open(file_);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3);
        // Still the one line from the first opening, so the rewritten file was read without
        // complaint.
        EXPECT_EQ(log.LogTexts().size(), 1u);
        PlayerPrefs::Close();
    }
}

// Takes the plain stamped name beforehand, so that the store has to fall back to a counter, and
// checks that the files already there keep their content.
TEST_F(PlayerPrefsTest, ASetAsideNameThatIsTakenGetsACounter) {
    // Earlier broken files for this second and the next two, so the name taken is surely one of them.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> earlier;
    for (int second = 0; second < 3; ++second) {
        const std::time_t t = now + second;
        std::tm local{};
        // Local time, matching the stamp the store puts in its names; another time zone would
        // block names that are never tried.
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(folder_ / ("prefs.json.broken-" + std::string(stamp)));
        WriteFile(earlier.back(), "earlier");
    }
    WriteFile(file_, "{ damaged");

    test::TraceCapture log;
    PlayerPrefs::Open(file_);
    for (const auto& path : earlier) EXPECT_EQ(ReadFile(path), "earlier") << path;
    const std::vector<std::string> lines = log.LogTexts();
    ASSERT_EQ(lines.size(), 1u);
    const std::size_t at = lines[0].find("moved aside to ");
    ASSERT_NE(at, std::string::npos);
    // "moved aside to " is 15 characters long, so the path starts at at + 15 and runs up to the
    // next comma.
    const std::string aside = lines[0].substr(at + 15, lines[0].find(',', at) - at - 15);
    // The first counter is 1, and one step is enough because only the name without a counter is
    // taken.
    EXPECT_EQ(aside.substr(aside.size() - 2), "-1") << aside;
    EXPECT_EQ(ReadFile(aside), "{ damaged");
    // Opening alone has moved the file away; with nothing changed yet, no replacement is written.
    EXPECT_FALSE(fs::exists(file_));
}

// Unlike a file that cannot be parsed, one that parses but has wrong entries is mended: good keys
// stay, bad ones are named in the log, and the original is kept as a copy.
TEST_F(PlayerPrefsTest, BadValuesAreDroppedOneByOneAndEveryWellFormedKeyIsKept) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> kept;     // keys that must hold their value from the file
        // The ranges behind some rows: 2147483648 is one more than a 32-bit int can hold, and
        // 1e300 is far above the largest float, about 3.4e38. A key present in two sections is
        // dropped from both, since neither type can be preferred.
        std::vector<std::string> dropped;  // what the log line names
    };
    // Every file also holds "A":1 among the ints and "Sound":0.5 among the floats, which must survive.
    const Case cases[] = {
        {"int is a string", R"({"ints":{"A":1,"Coins":"12"},"floats":{"Sound":0.5}})", {"A", "Sound"}, {"ints.\"Coins\""}},
        {"int is a float", R"({"ints":{"A":1,"Coins":1.5},"floats":{"Sound":0.5}})", {"A", "Sound"}, {"ints.\"Coins\""}},
        {"int above the 32-bit range", R"({"ints":{"A":1,"Coins":2147483648},"floats":{"Sound":0.5}})", {"A", "Sound"},
         {"ints.\"Coins\""}},
        {"int beyond 64 bits", R"({"ints":{"A":1,"Coins":99999999999999999999},"floats":{"Sound":0.5}})", {"A", "Sound"},
         {"ints.\"Coins\""}},
        {"float is null", R"({"floats":{"Sound":0.5,"Vibration":null},"ints":{"A":1}})", {"A", "Sound"},
         {"floats.\"Vibration\""}},
        {"float out of range", R"({"floats":{"Sound":0.5,"Vibration":1e300},"ints":{"A":1}})", {"A", "Sound"},
         {"floats.\"Vibration\""}},
        {"string is a number", R"({"ints":{"A":1},"floats":{"Sound":0.5},"strings":{"Scenario":7}})", {"A", "Sound"},
         {"strings.\"Scenario\""}},
        {"two bad values", R"({"ints":{"A":1,"Coins":"x","Score":[]},"floats":{"Sound":0.5}})", {"A", "Sound"},
         {"ints.\"Coins\"", "ints.\"Score\""}},
        {"section is an array", R"({"ints":{"A":1},"floats":{"Sound":0.5},"strings":["Manual"]})", {"A", "Sound"},
         {"\"strings\""}},
        {"unknown member", R"({"version":1,"ints":{"A":1},"floats":{"Sound":0.5},"zbools":{"x":true}})", {"A", "Sound"},
         {"\"zbools\""}},
        {"key in two sections", R"({"floats":{"Sound":0.5,"Vibration":1.0},"ints":{"A":1,"Vibration":1}})", {"A", "Sound"},
         {"\"Vibration\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteFile(file_, c.text);

        test::TraceCapture log;
        PlayerPrefs::Open(file_);
        // The defaults 5 and 1.0 differ from the file's 1 and 0.5, so these pass only if the
        // values were really loaded.
        EXPECT_EQ(PlayerPrefs::GetInt("A", 5), 1);
        EXPECT_EQ(PlayerPrefs::GetFloat("Sound", 1.0f), 0.5f);
        for (const char* bad : {"Coins", "Score", "Vibration", "Scenario", "x"}) EXPECT_FALSE(PlayerPrefs::HasKey(bad)) << bad;

        // A copy of the original is kept whole beside the store, for whoever wants to look at it,
        // and the store itself already holds the well-formed keys: no frame has to run first.
        const std::vector<std::string> names = FolderNames(folder_);
        // Sorting puts "prefs.json" first because it is a prefix of the other name, so the fixed
        // positions below are reliable.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "prefs.json");
        EXPECT_EQ(names[1].rfind("prefs.json.broken-", 0), 0u) << names[1];
        EXPECT_EQ(ReadFile(folder_ / names[1]), c.text);
        const json mended = json::parse(ReadFile(file_));
        // Compared as a whole section, so a bad entry that was written back would be noticed as
        // well as a good one that was lost.
        EXPECT_EQ(mended["ints"], json({{"A", 1}}));
        EXPECT_EQ(mended["floats"], json({{"Sound", 0.5}}));
        // The mended store was saved while opening, so there is nothing left for a later flush to
        // write.
        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

        const std::vector<std::string> lines = log.LogTexts();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("warning: preferences file " + file_.string(), 0), 0u) << lines[0];
        for (const std::string& dropped : c.dropped) EXPECT_NE(lines[0].find(dropped), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("a copy was kept as " + (folder_ / names[1]).string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("kept 2 well-formed keys"), std::string::npos) << lines[0];

        // A crash now loses nothing: the next launch reads the mended store.
        PlayerPrefs::Close();
        PlayerPrefs::Open(file_);
        EXPECT_EQ(PlayerPrefs::GetInt("A", 5), 1);
        EXPECT_EQ(PlayerPrefs::GetFloat("Sound", 1.0f), 0.5f);
        // The count has not grown, so the second opening found nothing to complain about and the
        // mending does not repeat at each launch.
        EXPECT_EQ(log.LogTexts().size(), 1u) << "the rewritten file is good";
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, ALongListOfBadKeysGivesOneShortLine) {
    std::string text = R"({"ints":{"A":1)";
    // Each entry brings its own leading comma, which keeps the text valid JSON after "A":1.
    for (int i = 0; i < 5000; ++i) text += ",\"Bad" + std::to_string(i) + "\":\"x\"";
    text += "}}";
    WriteFile(file_, text);
    test::TraceCapture log;
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Bad4999"));
    const std::vector<std::string> lines = log.LogTexts();
    ASSERT_EQ(lines.size(), 1u);
    // Naming 5000 keys would take tens of thousands of characters; the line has to name the first
    // ones and sum up the rest.
    EXPECT_LT(lines[0].size(), 1000u);
    EXPECT_NE(lines[0].find("ints.\"Bad0\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("more"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("kept 1 well-formed key") , std::string::npos) << lines[0];
    // The search before this one would also match the plural, so its absence is checked
    // separately: one key must read "key".
    EXPECT_EQ(lines[0].find("kept 1 well-formed keys"), std::string::npos) << lines[0];
}

// --- what stands where the file should be ---

TEST_F(PlayerPrefsTest, ASymbolicLinkIsReadThroughAndReplacedNeverItsTarget) {
    const fs::path elsewhere = folder_ / "elsewhere";
    const fs::path home = folder_ / "home";
    const fs::path file = home / "prefs.json";
    struct Case {
        const char* name;
        std::string target;  // the target's content
        bool good;
    };
    const Case cases[] = {
        {"a good file", R"({"ints":{"Coins":9}})", true},
        {"a damaged file", "{ damaged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(elsewhere);
        // Removing a folder that holds a link deletes the link and not what it points to.
        fs::remove_all(home);
        fs::create_directories(elsewhere);
        fs::create_directories(home);
        WriteFile(elsewhere / "target.json", c.target);
        fs::create_symlink(elsewhere / "target.json", file);

        test::TraceCapture log;
        PlayerPrefs::Open(file);
        // The store keeps the name it was given and does not resolve it to the target, which is
        // why later saves land in the link's place.
        EXPECT_EQ(PlayerPrefs::File(), file);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), c.good ? 9 : 5);
        const std::vector<std::string> lines = log.LogTexts();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("symbolic link"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find((elsewhere / "target.json").string()), std::string::npos) << lines[0];

        // 10 differs from both the loaded 9 and the default 5, so it is a real change in either
        // case and closing has something to write.
        PlayerPrefs::SetInt("Coins", 10);
        PlayerPrefs::Close();
        // The target and its folder are as they were; the link's place holds a regular file now.
        EXPECT_EQ(FolderNames(elsewhere), std::vector<std::string>{"target.json"});
        EXPECT_EQ(ReadFile(elsewhere / "target.json"), c.target);
        // symlink_status looks at the name itself; status would follow a remaining link and report
        // its target as a regular file.
        EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
        PlayerPrefs::Open(file);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
        PlayerPrefs::Close();
        if (!c.good) {
            // What was set aside is the link itself.
            const std::vector<std::string> names = FolderNames(home);
            ASSERT_EQ(names.size(), 2u);
            // Renaming acts on the link and not on its target, so the damaged content stays in the
            // other folder, reached through the link's new name.
            EXPECT_EQ(fs::symlink_status(home / names[1]).type(), fs::file_type::symlink) << names[1];
        }
    }
}

// Covers names that cannot be replaced by a saved file without destroying something. The store
// then works without a file, so the rest of the program still gets its values back.
TEST_F(PlayerPrefsTest, AnythingButARegularFileIsLeftAsItIsAndTheStoreStaysInMemory) {
    enum class Kind { Pipe, LinkToPipe, Folder, LinkToDevice };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"a named pipe", Kind::Pipe},
        {"a link to a named pipe", Kind::LinkToPipe},
        {"a folder with files in it", Kind::Folder},
        {"a link to the null device", Kind::LinkToDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Filled in the two pipe rows only; the checks on it below are skipped for the others.
        std::optional<test::FifoGuard> fifo;
        if (c.kind == Kind::Pipe) fifo.emplace(file_);
        if (c.kind == Kind::LinkToPipe) {
            fifo.emplace(folder_ / "pipe");
            fs::create_symlink(folder_ / "pipe", file_);
        }
        if (c.kind == Kind::Folder) {
            fs::create_directories(file_);
            WriteFile(file_ / "keep.txt", "mine");
        }
        if (c.kind == Kind::LinkToDevice) fs::create_symlink("/dev/null", file_);
        const std::vector<std::string> before = FolderNames(folder_);
        // Taken without following links, so a link that was replaced by a file, or a pipe by a
        // regular one, shows up in the comparison afterwards.
        const fs::file_type type = fs::symlink_status(file_).type();

        test::TraceCapture log;
        PlayerPrefs::Open(file_);
        if (fifo) {
            // Opening a named pipe for reading normally blocks until someone opens it for writing,
            // which would hang the program at its start.
            EXPECT_FALSE(fifo->HadToUnblock()) << "opening the store waited for a writer on the pipe";
        }
        const std::vector<std::string> lines = log.LogTexts();
        ASSERT_FALSE(lines.empty());
        // The last line is examined because a link may be reported in a line of its own before the
        // refusal.
        EXPECT_NE(lines.back().find("not a regular file"), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find("kept in memory"), std::string::npos) << lines.back();
        // An empty path is how the store shows that no file backs it.
        EXPECT_EQ(PlayerPrefs::File(), fs::path());

        // The game plays on in memory; nothing at the name is moved, replaced or written into.
        PlayerPrefs::SetInt("Coins", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1);
        PlayerPrefs::Close();
        // The listing is compared after the close, the last moment at which the changed value
        // could have been written out.
        EXPECT_EQ(FolderNames(folder_), before);
        EXPECT_EQ(fs::symlink_status(file_).type(), type);
        if (c.kind == Kind::Folder) {
            EXPECT_EQ(ReadFile(file_ / "keep.txt"), "mine");
        }
        if (c.kind == Kind::LinkToDevice) {
            // Following the link when saving or setting aside could have replaced the device with
            // a regular file, given enough rights.
            EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
        }
    }
}

// --- failed writes ---

TEST_F(PlayerPrefsTest, AnUnwritableFolderIsLoggedOnceAndRetriedAtTheNextChange) {
    // A file where the store's folder should be: this fails for every user, root included.
    const fs::path blocker = folder_ / "blocker";
    WriteFile(blocker, "in the way");
    const fs::path file = blocker / "prefs.json";

    test::TraceCapture log;
    // The missing folder is no reason to complain yet: the single line counted below comes from
    // the failed save.
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("Coins", 1);
    // Stands for five frames without a new change. One failed attempt must not become one message
    // per frame.
    for (int frame = 0; frame < 5; ++frame) PlayerPrefs::FlushIfDirty();
    std::vector<std::string> lines = log.LogTexts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("could not be saved to " + file.string()), std::string::npos) << lines[0];
    // The change stays pending after the failure, so a later save can still bring it to disk.
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1) << "the value stays in memory";

    PlayerPrefs::SetInt("Coins", 2);
    for (int frame = 0; frame < 5; ++frame) PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(log.LogTexts().size(), 1u) << "a failure that goes on is not logged again";

    // The folder becomes writable; nothing is tried until the next change.
    fs::remove(blocker);
    fs::create_directories(blocker);
    // Although the folder is usable now, this flush does nothing, because no value has changed
    // since the last failed attempt.
    PlayerPrefs::FlushIfDirty();
    EXPECT_FALSE(fs::exists(file));
    // Any change triggers the next attempt, and that writes the whole store, so Coins is saved
    // along with Sound.
    PlayerPrefs::SetFloat("Sound", 0.0f);
    PlayerPrefs::FlushIfDirty();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    lines = log.LogTexts();
    // One line when saving started to fail and one when it worked again; the failures in between
    // stay silent.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("saved to " + file.string() + " again"), std::string::npos) << lines[1];

    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    // The value set while saving was failing, not the earlier 1.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2);
    // Reading 0.0 against a default of 1.0 shows that a stored zero is not mistaken for a missing
    // key.
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound", 1.0f), 0.0f);
}

TEST_F(PlayerPrefsTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryBehind) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("Coins", 7);
    PlayerPrefs::Close();
    const std::string before = ReadFile(file_);

    // In a child, because the file size limit stands for the whole process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing us
        // The store is opened before the limit is set, so the limit affects the later save and
        // nothing the opening does.
        PlayerPrefs::Open(file_);
        // Both the soft and the hard limit are 512 bytes; the string of 4096 set below cannot fit,
        // while the old file is far smaller.
        const rlimit limit{512, 512};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        PlayerPrefs::SetString("Big", std::string(4096, 'x'));
        PlayerPrefs::FlushIfDirty();
        // The conditions are packed into the exit code because test failures recorded in the child
        // would be lost with it. Exit code 2 means that the limit could not be set, 1 that a
        // condition failed.
        const bool kept = PlayerPrefs::HasUnsavedChanges() && PlayerPrefs::GetInt("Coins") == 7 &&
                          PlayerPrefs::GetString("Big").size() == 4096;
        ::_exit(kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Ending by a signal would mean that the write past the limit killed the child instead of
    // returning an error.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as saved, or the store lost a value";
    EXPECT_EQ(ReadFile(file_), before);
    // The partly written temporary has been removed by the store itself; no reopening has taken
    // place that could have cleaned it up.
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"prefs.json"});
}

// --- writes only when something changed ---

TEST_F(PlayerPrefsTest, AScratchSpellChangesNothingOnDiskAndEndsWithTheOldValues) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("Coins", 5);
    PlayerPrefs::SetString("Scenario", "Manual");
    PlayerPrefs::FlushIfDirty();
    const std::string before = ReadFile(file_);
    // The file was just written, so this is a real inode and any later write would replace it with
    // another.
    const ino_t written = Inode(file_);

    PlayerPrefs::BeginScratch();
    EXPECT_TRUE(PlayerPrefs::InScratch());
    PlayerPrefs::SetInt("Coins", 99);
    PlayerPrefs::SetInt("SlackLineLevel", 3);
    // Deleting is part of the scratch too: the key has to return with its old value when the
    // scratch ends.
    PlayerPrefs::DeleteKey("Scenario");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 99) << "reads see the scratch values";
    // Both ways of saving are tried, the one meant for each frame and the explicit one, since
    // neither may write scratch values.
    PlayerPrefs::FlushIfDirty();
    (void)PlayerPrefs::Save();
    EXPECT_EQ(Inode(file_), written) << "a scratch value reached the file";
    PlayerPrefs::EndScratch();
    EXPECT_FALSE(PlayerPrefs::InScratch());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("SlackLineLevel"));
    EXPECT_EQ(PlayerPrefs::GetString("Scenario"), "Manual");
    // The values are back to what the file holds, so ending the scratch must not count as a change
    // and cause a needless write.
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges()) << "the file already holds the old values";
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(Inode(file_), written);

    // A change not yet saved when the scratch began is still saved after it.
    PlayerPrefs::SetInt("Coins", 6);
    // Begun while Coins = 6 is still unsaved, so the pending change has to be remembered across
    // the scratch.
    PlayerPrefs::BeginScratch();
    PlayerPrefs::SetInt("Coins", 7);
    PlayerPrefs::Close();  // ends the scratch, then writes what was there before it
    EXPECT_NE(ReadFile(file_), before);
    PlayerPrefs::Open(file_);
    // 6 is the change made before the scratch; 7 would mean a scratch value was written, and 5
    // that the pending change was lost.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 6);
}

TEST_F(PlayerPrefsTest, ASnapshotPutBackWithReplaceAllRestoresEveryValueAndType) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("PP", 1);
    PlayerPrefs::SetFloat("Sound", 0.0f);
    PlayerPrefs::SetString("Scenario", "Zipline");
    const PrefMap snapshot = PlayerPrefs::Snapshot();
    PlayerPrefs::DeleteAll();
    // The key comes back as a string, so putting the snapshot back has to restore the type of "PP"
    // and not just its value.
    PlayerPrefs::SetString("PP", "no");
    PlayerPrefs::ReplaceAll(snapshot);
    EXPECT_EQ(PlayerPrefs::GetInt("PP"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound", 1.0f), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Scenario"), "Zipline");
    // Comparing the whole maps also catches keys that should have gone and did not.
    EXPECT_EQ(PlayerPrefs::Snapshot(), snapshot);
}

TEST_F(PlayerPrefsTest, NothingIsWrittenWhenNothingChanged) {
    PlayerPrefs::Open(file_);
    (void)PlayerPrefs::GetInt("Coins", 3);
    // Removing a key that is not there, or clearing a store that is already empty, is not a change
    // and must not lead to a write.
    PlayerPrefs::DeleteKey("missing");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::FlushIfDirty();
    // Having nothing to write counts as success, not as failure.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_FALSE(fs::exists(file_)) << "reading an empty store created its file";

    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("Coins", 1);
    PlayerPrefs::SetFloat("Sound", 0.0f);
    PlayerPrefs::SetString("Scenario", "Manual");
    PlayerPrefs::FlushIfDirty();
    const ino_t written = Inode(file_);
    // Inode gives 0 for a missing file, and two zeros would pass the comparisons below, so the
    // file must exist at this point.
    ASSERT_NE(written, 0u);

    // Every atomic write puts a new file in place, so an unchanged inode means no write.
    PlayerPrefs::SetInt("Coins", 1);
    PlayerPrefs::SetFloat("Sound", 0.0f);
    PlayerPrefs::SetString("Scenario", "Manual");
    PlayerPrefs::DeleteKey("missing");
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    PlayerPrefs::FlushIfDirty();
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Inode(file_), written);

    // The change is detected by the bits, in line with the promise that floats survive exactly; ==
    // would miss it.
    PlayerPrefs::SetFloat("Sound", -0.0f);  // not the same float, though it compares equal
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    PlayerPrefs::FlushIfDirty();
    // The old file still exists while the new one is being written, so the two cannot share an
    // inode and the change is certain to be visible.
    EXPECT_NE(Inode(file_), written);

    const ino_t rewritten = Inode(file_);
    PlayerPrefs::Close();
    EXPECT_EQ(Inode(file_), rewritten) << "closing an unchanged store rewrote it";
}

TEST_F(PlayerPrefsTest, OpeningRemovesTemporariesLeftByACrash) {
    WriteFile(file_, R"({"version":1,"ints":{"Coins":4}})");
    // Cut off in the middle of a key, as a kill during a write would leave it. It must be neither
    // read nor reported as a damaged store.
    WriteFile(folder_ / ".prefs.json.tmp-Ab12Cd", R"({"version":1,"ints":{"Co)");
    WriteFile(folder_ / "notes.txt", "not ours");

    test::TraceCapture log;
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 4);
    // The temporary is gone after opening alone, without any save, while a file that only shares
    // the folder stays.
    EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"notes.txt", "prefs.json"}));
    EXPECT_TRUE(log.LogTexts().empty());
}

// --- where the store lives ---

class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once the variable is changed. A null value unsets the variable. The name is kept as a
    // pointer, so it has to outlive the object; the literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // A variable that was not set before is unset again and not left as an empty one.
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    // A copy would restore the variable a second time, possibly after another value had been put
    // in place.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(PlayerPrefsTest, TheDefaultFileFollowsXdgDataHomeElseHome) {
    const std::string home = (folder_ / "home").string();
    const std::string data = (folder_ / "data").string();
    const fs::path fromHome = folder_ / "home" / ".local" / "share" / "highline" / "prefs.json";
    struct Case {
        const char* name;
        // nullopt stands for an unset variable, which is a different case from one that is set but
        // empty.
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", data, folder_ / "data" / "highline" / "prefs.json"},
        {"XDG_DATA_HOME unset", std::nullopt, fromHome},
        {"XDG_DATA_HOME empty", std::string(), fromHome},
        {"XDG_DATA_HOME relative", std::string("relative/data"), fromHome},
    };
    // Holds for the whole test, so the fallback rows point into the test's folder and not at the
    // real home directory of whoever runs it.
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one iteration, so the variable is back to its former state before the next row
        // sets it. A relative value is ignored, which is why that row expects the path under HOME.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        EXPECT_EQ(PlayerPrefs::DefaultPath(), c.expected);
    }

    ScopedEnv xdgEnv("XDG_DATA_HOME", data.c_str());
    PlayerPrefs::OpenDefault();
    // Opening has already created the missing folders, before any value is set or saved.
    EXPECT_TRUE(fs::is_directory(folder_ / "data" / "highline"));
    EXPECT_EQ(PlayerPrefs::File(), folder_ / "data" / "highline" / "prefs.json");
    PlayerPrefs::SetString("Scenario", "Zipline");
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::File().empty()) << "a closed store is back in memory";
    // Closing saves the value to the file and then empties the store in memory; the reopening
    // below finds it again.
    EXPECT_FALSE(PlayerPrefs::HasKey("Scenario"));
    PlayerPrefs::OpenDefault();
    EXPECT_EQ(PlayerPrefs::GetString("Scenario"), "Zipline");

    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("Coins", 9);
    // With no file behind the store, saving succeeds without writing and clears the unsaved state.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    PlayerPrefs::Close();
    PlayerPrefs::OpenDefault();
    // Reopening reads the file from before, so a value that lived in memory between the two must
    // not be in it.
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins")) << "an in-memory store wrote to the file";
}

}  // namespace
}  // namespace hl
