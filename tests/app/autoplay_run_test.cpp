// The executable with the bot, as the soak and the balance runs start it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/executable_run.h"

namespace {

class AutoplayRun : public executable_run::ExecutableTest {
 protected:
  AutoplayRun() : ExecutableTest("sliderun_autoplay_") {}
  // Runs the game with `env` before it; stdout and stderr go to files named after `name`.
  int Run(const std::string& env, const std::string& args, const std::string& name) {
    std::string redirect = ">";
    redirect += Path(name + ".out");
    redirect += " 2>";
    redirect += Path(name + ".err");
    return RunGame(env, args, redirect);
  }
};

// One seed plays one session, whatever the wall clock says; a whole cycle of five races ends
// after the fifth result with the races in the summary and nothing but information on stderr.
TEST_F(AutoplayRun, TheSameSeedPlaysTheSameSessionAndEndsAfterTheRacesAsked) {
  // Both runs start from a new save in the same folder.
  const std::string args =
      "--headless --autoplay --autoplay-races 5 --seed 3 --data-dir " + Path("data") + " --trace ";
  ASSERT_EQ(Run("TZ=UTC0", args + Path("a.jsonl"), "a"), 0) << Read("a.err");
  const std::string save = Read("data/DataBase/save.json");
  std::filesystem::remove_all(dir_ / "data");
  ASSERT_EQ(Run("TZ=JST-9", args + Path("b.jsonl"), "b"), 0) << Read("b.err");
  EXPECT_TRUE(Read("a.jsonl") == Read("b.jsonl")) << "the traces differ";
  EXPECT_EQ(Read("a.out"), Read("b.out"));

  const std::string summary = Read("a.out");
  EXPECT_NE(summary.find("error lines: 0\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nraces: 5 (wins "), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nrace 5: stage "), std::string::npos) << summary;
  EXPECT_NE(summary.find(" bonus, place 1 of 1,"), std::string::npos) << summary;
  std::istringstream err(Read("a.err"));
  for (std::string line; std::getline(err, line);) EXPECT_EQ(line.rfind("[info] ", 0), 0u) << line;
  // The fifth result's save is on disk.
  EXPECT_NE(save.find("\"playNum\": 5,"), std::string::npos) << save;
}

// The bot acts only through the pointer, as a person would: its recorded session, replayed as an
// input script, plays the same game (the trace without the bot's own notes).
TEST_F(AutoplayRun, ItsRecordedSessionReplaysAsAnInputScript) {
  ASSERT_EQ(Run("",
                "--headless --autoplay --autoplay-races 2 --seed 9 --record " +
                    Path("session.txt") + " --trace " + Path("bot.jsonl"),
                "bot"),
            0)
      << Read("bot.err");
  const std::string session = Read("session.txt");
  const size_t last = session.rfind("\n# ", session.size() - 2);
  ASSERT_NE(last, std::string::npos) << session;
  const std::string frames = session.substr(last + 3, session.find(' ', last + 3) - last - 3);
  ASSERT_EQ(Run("",
                "--headless --seed 9 --frames " + frames + " --input " + Path("session.txt") +
                    " --trace " + Path("replay.jsonl"),
                "replay"),
            0)
      << Read("replay.err");
  auto withoutBotNotes = [](const std::string& trace) {
    std::istringstream lines(trace);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      if (line.find("\"type\":\"autoplay\"") == std::string::npos) kept += line + "\n";
    }
    return kept;
  };
  const std::string bot = withoutBotNotes(Read("bot.jsonl"));
  EXPECT_NE(bot.find("\"state\":\"Result\""), std::string::npos);
  EXPECT_TRUE(bot == withoutBotNotes(Read("replay.jsonl"))) << "the replay plays another game";
}

}  // namespace
