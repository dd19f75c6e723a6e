// How a run ends when it is interrupted, killed, loses its display or cannot write its trace, and
// which paths the trace may not overwrite. These start the real executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/input_script.h"
#include "support/build_paths.h"
#include "xvfb_display.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so the child inherits
// the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder and the means to start the game as a child process, wait for it
// and read back its output and trace. The tests judge a run from outside, by exit status and the
// files it leaves.
class AbnormalEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep parallel runs apart. The folder is removed first in case
    // an earlier process with the same id left one behind.
    dir_ = fs::temp_directory_path() /
           ("sliderun_end_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Starts the game with `args`, its output going to out.txt; returns the child's pid.
  pid_t Start(std::vector<std::string> args) {
    args.insert(args.begin(), SLIDERUN_BINARY);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list ends with a null pointer, as posix_spawn requires.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = Path("out.txt");
    // Truncated at every start, so out.txt holds only the latest run. The actions run in order:
    // stdout is opened first, then stderr is made a copy of it, which puts both in one file.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  // The child's exit code, or 1000 + the signal that killed it.
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit codes stop at 255, so adding 1000 keeps the two outcomes apart: a process killed by
    // SIGKILL (9) gives 1009.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  int Run(std::vector<std::string> args) { return Wait(Start(std::move(args))); }
  // Waits until the trace shows the title's level start, the last line of the first frame, so
  // the run is past start-up and in its frames with more than one whole line written.
  void AwaitTrace(const std::string& name) {
    const std::string titleStarted = "\"event\":\"level_start\",\"level\":\"Title\"";
    // Polls for up to 800 x 25 ms, about 20 seconds, and leaves as soon as the line appears.
    for (int i = 0; i < 800 && Read(name).find(titleStarted) == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_NE(Read(name).find(titleStarted), std::string::npos) << "the title never started";
  }
  // Every line of the trace is a whole JSON object.
  void ExpectWholeLines(const std::string& name) {
    const std::string text = Read(name);
    // Must come before back(), which is undefined on an empty string. The closing newline matters
    // because getline would accept a last line without one.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
      ++count;
      // With exceptions turned off, parse returns a discarded value for bad JSON, so a torn line
      // is reported with its text and the loop goes on.
      EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
    EXPECT_GT(count, 1);
  }

  fs::path dir_;
};

TEST_F(AbnormalEnd, SignalsEndTheRunAfterAWholeFrame) {
  struct Case {
    int signal;
    int exitCode;
  };
  // Codes are 128 plus the signal number: 15 gives 143 and 2 gives 130. Wait returns them without
  // the 1000, so the game must catch the signal and exit by itself, after printing its summary.
  for (const Case c : {Case{SIGTERM, 143}, Case{SIGINT, 130}}) {
    SCOPED_TRACE(c.signal);
    std::string trace = std::to_string(c.signal);
    trace += ".jsonl";
    // The frame count is far too high to be reached, so only the signal can end the run.
    const pid_t pid =
        Start({"--headless", "--frames", "100000000", "--summary", "--trace", Path(trace)});
    AwaitTrace(trace);
    ::kill(pid, c.signal);
    EXPECT_EQ(Wait(pid), c.exitCode) << Read("out.txt");
    ExpectWholeLines(trace);
    EXPECT_NE(Read("out.txt").find("error lines: 0"), std::string::npos) << Read("out.txt");
  }
}

TEST_F(AbnormalEnd, AKillLeavesOnlyWholeTraceLines) {
  const pid_t pid = Start({"--headless", "--frames", "100000000", "--trace", Path("t.jsonl")});
  AwaitTrace("t.jsonl");
  ::kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so the game gets no chance to flush or tidy up. Whole lines in the
  // file mean they were already written whole.
  EXPECT_EQ(Wait(pid), 1000 + SIGKILL);
  ExpectWholeLines("t.jsonl");
}

// The X server going away under a window ends the run after that frame through the normal quit
// path (one line, exit code 1, whole trace lines), never by Xlib's exit in the middle of a frame
// with the game's objects still alive.
TEST_F(AbnormalEnd, TheDisplayGoingAwayEndsTheRunWithOneLine) {
  if (!test::OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb";
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ok());
  const pid_t pid = Start({"--autoplay", "--data-dir", Path("data"), "--trace", Path("x.jsonl")});
  AwaitTrace("x.jsonl");
  display.End();
  EXPECT_EQ(Wait(pid), 1) << Read("out.txt");
  ExpectWholeLines("x.jsonl");
  const std::string out = Read("out.txt");
  const std::string line = "the display went away";
  const size_t first = out.find(line);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(line, first + 1), std::string::npos) << out;
  EXPECT_EQ(out.find("X connection"), std::string::npos) << out;
}

TEST_F(AbnormalEnd, ATraceThatCannotBeWrittenIsReportedOnceAndFailsTheRun) {
  // Every write to /dev/full fails for lack of space, which makes the failure repeatable without
  // filling a disk.
  EXPECT_EQ(Run({"--headless", "--frames", "30", "--trace", "/dev/full"}), 3);
  const std::string out = Read("out.txt");
  const std::string message = "cannot write the trace /dev/full: No space left on device";
  ASSERT_NE(out.find(message), std::string::npos) << out;
  // The first and last places where the message occurs are the same only if it occurs once.
  EXPECT_EQ(out.find(message), out.rfind(message)) << "reported once";
}

TEST_F(AbnormalEnd, TheTraceMayNotOverwriteWhatTheGameReads) {
  const std::string data = Path("data");
  fs::create_directories(data + "/DataBase");
  const std::string save = data + "/DataBase/save.json";
  // The temporary stream closes at the end of the statement, so the contents are on file before
  // any child starts.
  std::ofstream(save) << "{\"version\": 5}";
  std::ofstream(Path("input.txt")) << "10 down 320 400\n";
  fs::create_hard_link(Path("input.txt"), Path("input-link.txt"));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The same file is reached by its plain path, through "./" and "..", and by a hard link, which
  // comparing path text would miss. other.jsonl does not exist yet, so the save folder as a whole
  // is off limits, not just the files in it.
  const Case cases[] = {
      {{"--input", Path("input.txt"), "--trace", Path("input.txt")}, "input script"},
      {{"--input", Path("input.txt"), "--trace", Path("./input.txt")}, "input script"},
      {{"--input", Path("input.txt"), "--trace", Path("input-link.txt")}, "input script"},
      {{"--data-dir", data, "--trace", save}, "save data"},
      {{"--data-dir", data, "--trace", data + "/DataBase/other.jsonl"}, "save data"},
      {{"--data-dir", data + "/", "--trace", data + "/../data/DataBase/save.json"}, "save data"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args.back());
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(Read("out.txt").find(c.message), std::string::npos) << Read("out.txt");
  }
  // Exit code 2 alone would not show that the files survived, so their contents are compared too.
  EXPECT_EQ(Read("data/DataBase/save.json"), "{\"version\": 5}");
  EXPECT_EQ(Read("input.txt"), "10 down 320 400\n");
  // Beside the save folder is fine.
  EXPECT_EQ(Run({"--headless", "--frames", "5", "--data-dir", data, "--trace", data + "/t.jsonl"}),
            0);
}

TEST_F(AbnormalEnd, InputScriptsThatAreNotFilesAreRefused) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  { std::ofstream big(Path("big.txt")); }
  fs::resize_file(Path("big.txt"), (size_t{64} << 20) + 1);  // sparse: costs no disk
  // Reading /dev/zero would never end and opening a FIFO waits for a writer, so these must be
  // refused by kind. The last file is one byte over the limit of 67108864.
  const std::pair<std::string, const char*> cases[] = {
      {"/dev/zero", "is a device"},
      {Path("fifo"), "is a FIFO"},
      {dir_.string(), "is a directory"},
      {Path("big.txt"), "larger than 64 MiB"},
  };
  for (const auto& [input, message] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(Run({"--headless", "--frames", "5", "--input", input}), 2);
    EXPECT_NE(Read("out.txt").find(message), std::string::npos) << Read("out.txt");
  }
}

TEST(InputScriptComments, AHashStartsACommentAnywhereOutsideQuotes) {
  const auto result = engine::ParseInputScript(
      "# seed 7\n"
      "30 down 320 400   # the finger goes down\n"
      "31 tap Canvas/Button_Start# no space before it\n");
  ASSERT_TRUE(result.ok()) << result.error;
  // Two frames, 30 and 31: the line holding only a comment adds none.
  ASSERT_EQ(result.script.byFrame.size(), 2u);
  EXPECT_EQ(std::get<engine::ScriptedTap>(result.script.byFrame.at(31)[0]).path,
            "Canvas/Button_Start");
}

}  // namespace
