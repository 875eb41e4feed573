// End to end: the game played with the keyboard alone, through the headless runner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace {

using hl::test::ReadFile;
using hl::test::RunTraced;
using hl::test::TempDir;
using nlohmann::json;

// The actions of a recording's input lines ("key", "press", ...), the comments left out.
std::vector<std::string> RecordedActions(const std::string& recording) {
    std::vector<std::string> actions;
    std::size_t start = 0;
    while (start < recording.size()) {
        std::size_t end = recording.find('\n', start);
        if (end == std::string::npos) end = recording.size();
        const std::string line = recording.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::size_t a = line.find(' ');
        const std::size_t b = line.find(' ', a + 1);
        actions.push_back(line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    }
    return actions;
}

TEST(KeysOnlyTest, TheKeyboardAloneWinsBothMiniGamesFromTheirTutorialsAtTheFirstLaunch) {
    const struct {
        const char* game;
        const char* store;  // a first launch: the terms not yet accepted, the tutorials to come
        const char* modeButton;
    } cases[] = {{"slackline", R"({"version":1})", "SlackLineButton"},
                 {"zipline", R"({"version":1,"ints":{"LevelId":1}})", "ZiplineButton"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        TempDir dir;
        dir.Write("prefs.json", c.store);
        const auto trace = RunTraced(dir, {"--autoplay-keys", "--record", dir.File("keys.rec")});

        // The menus were pressed through the focus, one button after another.
        std::vector<std::string> clicks;
        bool completed = false, failed = false;
        for (const json& e : trace) {
            if (e["ev"] == "click") clicks.push_back(e["obj"]);
            if (e["ev"] == "show" && e["obj"] == "LevelCompleteScreen") completed = true;
            if (e["ev"] == "show" && e["obj"] == "LevelFailScreen") failed = true;
        }
        EXPECT_EQ(clicks, (std::vector<std::string>{"AcceptButton", c.modeButton, "PlayButton"}));
        EXPECT_TRUE(completed) << "the run did not reach its end";
        EXPECT_FALSE(failed);
        const json prefs = json::parse(ReadFile(dir.File("prefs.json")));
        if (std::string(c.game) == "slackline") {
            EXPECT_EQ(prefs["ints"]["SL_Tutorial"], 1) << "the tutorial run counted as completed";
        } else {
            EXPECT_GT(prefs["ints"]["Tutorial"].get<int>(), 1) << "the tutorial line was passed";
            EXPECT_GT(prefs["ints"]["Score"].get<int>(), 0);
            EXPECT_EQ(prefs["ints"]["BestZiplineScore"], prefs["ints"]["Score"]) << "the first score is the best";
        }

        // Nothing but keys went in: no press, move or release of any pointer.
        const std::vector<std::string> actions = RecordedActions(ReadFile(dir.File("keys.rec")));
        ASSERT_FALSE(actions.empty());
        for (const std::string& action : actions) {
            EXPECT_TRUE(action == "key" || action == "keyup" || action == "dt") << action;
        }
    }
}

}  // namespace
