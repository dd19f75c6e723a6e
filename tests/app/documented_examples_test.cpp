// The examples a newcomer copies from the README and `--help`, run as written through the real
// game: the example session reaches the states the README shows, the input-script lines it
// lists play, and the exits it promises for bad folders and bad script lines hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host/host_options.h"
#include "support/build_paths.h"
#include "support/executable_run.h"

namespace {

std::filesystem::path SourceDir() {
  return std::filesystem::path(SLIDERUN_ASSETS_DIR).parent_path();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class DocumentedExamples : public executable_run::ExecutableTest {
 protected:
  DocumentedExamples() : ExecutableTest("sliderun_examples_") {}
  // Runs `sliderun ARGS` from the checkout, as the README's commands are typed there.
  int Run(const std::string& args) {
    return RunGame("cd '" + SourceDir().string() + "' &&", args,
                   ">'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'");
  }
};

// The README's example session: its `$ cat FILE` shows the script file as committed, its
// `$ sliderun ...` line runs, and every line shown after it is in what the game prints.
TEST_F(DocumentedExamples, TheReadmesExampleSessionReachesItsStates) {
  const std::vector<std::string> readme = Lines(ReadFile(SourceDir() / "README.md"));
  auto cat = std::find_if(readme.begin(), readme.end(), [](const std::string& l) {
    return l.rfind("$ cat docs/examples/", 0) == 0;
  });
  ASSERT_NE(cat, readme.end()) << "the README shows no example session";
  const std::string script = cat->substr(6);
  auto command = std::find_if(cat, readme.end(),
                              [](const std::string& l) { return l.rfind("$ sliderun ", 0) == 0; });
  ASSERT_NE(command, readme.end());
  std::string shown;
  for (auto l = cat + 1; l != command; ++l) shown += *l + "\n";
  EXPECT_EQ(shown, ReadFile(SourceDir() / script)) << "the README's copy of " << script;

  ASSERT_EQ(Run(command->substr(11)), 0) << ReadFile(Path("err.txt"));
  const std::string out = ReadFile(Path("out.txt"));
  int expected = 0;
  for (auto l = command + 1; l != readme.end() && *l != "```"; ++l, ++expected) {
    EXPECT_NE(out.find(*l + "\n"), std::string::npos) << "README shows \"" << *l << "\"; got\n"
                                                      << out;
  }
  EXPECT_GE(expected, 2) << "the README shows what the session reaches";
}

// The script lines the README's --input item lists, played together as one script, and the
// tap path --help names is the same one.
TEST_F(DocumentedExamples, TheInputScriptLinesTheReadmeListsPlay) {
  const std::string readme = ReadFile(SourceDir() / "README.md");
  const size_t from = readme.find("- `--input FILE`");
  ASSERT_NE(from, std::string::npos);
  const std::string item = readme.substr(from, readme.find("\n- ", from + 1) - from);
  std::string script;
  std::string tapPath;
  const std::regex example("`([0-9]+ (down|move|up|tap|text|screen|back|focus_lost)\\b[^`]*)`");
  for (std::sregex_iterator m(item.begin(), item.end(), example), end; m != end; ++m) {
    const std::string line = std::regex_replace((*m)[1].str(), std::regex("\\s+"), " ");
    script += line + "\n";
    if ((*m)[2] == "tap") tapPath = line.substr(line.find("tap ") + 4);
  }
  ASSERT_FALSE(tapPath.empty()) << item;
  EXPECT_NE(engine::HostUsage().find(tapPath), std::string::npos) << "--help names " << tapPath;
  std::ofstream(Path("script.txt")) << script;
  ASSERT_EQ(Run("--headless --frames 200 --summary --trace '" + Path("trace.jsonl") +
                "' --input '" + Path("script.txt") + "'"),
            0)
      << script << ReadFile(Path("err.txt"));
  const std::string trace = ReadFile(Path("trace.jsonl"));
  EXPECT_NE(trace.find("\"type\":\"text\""), std::string::npos) << script;
  EXPECT_NE(trace.find("\"state\":\"Loading\""), std::string::npos) << "START was tapped";
}

// A script line that names nothing to tap or type into, and folders that cannot serve the game,
// each end the run with one line saying which and exit code 2, as the README says.
TEST_F(DocumentedExamples, BadScriptLinesAndFoldersExitWithTwo) {
  std::ofstream(Path("tap.txt"))
      << "# the path without its prefab\n30 tap Canvas/Title/Button_Start\n";
  std::ofstream(Path("text.txt")) << "10 down 1 1\n\n20 text Nowhere/InputField \"Mika\"\n";
  std::filesystem::create_directories(Path("no_game_data"));
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"--headless --frames 90 --input '" + Path("tap.txt") + "'",
       "input script line 2: nothing to tap"},
      {"--headless --frames 90 --input '" + Path("text.txt") + "'",
       "input script line 3: nothing to type into"},
      {"--headless --assets /nonexistent", "--assets /nonexistent: no such folder"},
      {"--headless --assets '" + Path("no_game_data") + "'", "no game data"},
      {"--headless --data-dir /etc/passwd/deep", "--data-dir /etc/passwd/deep: cannot create"},
      // Before any window: the same with no --headless.
      {"--frames 1 --data-dir /etc/passwd/deep", "--data-dir /etc/passwd/deep: cannot create"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args;
    const std::string err = ReadFile(Path("err.txt"));
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
    EXPECT_EQ(err.find("no display"), std::string::npos) << "the window came first: " << err;
  }
}

// The README's autoplay example plays its 20 races and says so in the summary.
TEST_F(DocumentedExamples, TheReadmesAutoplayExamplePlaysItsRaces) {
  const std::string command = "sliderun --headless --autoplay-races 20 --seed 3";
  ASSERT_NE(ReadFile(SourceDir() / "README.md").find("`" + command + "`"), std::string::npos);
  ASSERT_EQ(Run(command.substr(9)), 0) << ReadFile(Path("err.txt"));
  EXPECT_NE(ReadFile(Path("out.txt")).find("races: 20"), std::string::npos)
      << ReadFile(Path("out.txt"));
}

// The README's docs row names every document under docs/, and every document the README links
// to is there.
TEST(DocumentedFolders, TheReadmeNamesEveryDocumentAndLinksNoneThatIsMissing) {
  const std::string readme = ReadFile(SourceDir() / "README.md");
  const size_t row = readme.find("| `docs/` |");
  ASSERT_NE(row, std::string::npos);
  const std::string docsRow = readme.substr(row, readme.find('\n', row) - row);
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "docs")) {
    if (entry.path().extension() != ".md") continue;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(docsRow.find("(docs/" + name + ")"), std::string::npos) << name;
  }
  const std::regex link(R"(\]\(((?:docs|assets)/[^)#]+)\))");
  for (std::sregex_iterator m(readme.begin(), readme.end(), link), end; m != end; ++m) {
    EXPECT_TRUE(std::filesystem::exists(SourceDir() / (*m)[1].str())) << (*m)[1];
  }
}

}  // namespace
