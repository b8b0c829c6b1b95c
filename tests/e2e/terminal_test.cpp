// GRIDPULL in a real terminal: tmux runs it on the sample data, the test
// types the answers and reads the screen, as a user would see it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"

namespace {

using testing_support::RunResult;
using testing_support::ScratchDir;

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// One tmux server of the test's own, its socket in the test's directory,
// ended with the test.
class Tmux {
 public:
  Tmux(std::string binary, std::string socket) : binary_(std::move(binary)), socket_(std::move(socket)) {}
  ~Tmux() {
    command({"kill-server"});
    ::unlink(socket_.c_str());
  }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  RunResult command(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-S", socket_, "-f", "/dev/null"});
    return testing_support::run_binary({binary_, args, "", "", [] { ::unsetenv("TMUX"); }});
  }

  // The whole pane, history included, each line without its trailing blanks.
  std::vector<std::string> screen() const {
    const RunResult r = command({"capture-pane", "-p", "-S", "-", "-t", "lake"});
    std::vector<std::string> lines;
    std::stringstream text(r.out);
    for (std::string line; std::getline(text, line);) {
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  std::string pane(const std::string& format) const {
    std::string out = command({"display-message", "-p", "-t", "lake", format}).out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // Polls the screen until it satisfies the test, a bounded number of times.
  bool wait_for(const std::function<bool(const std::vector<std::string>&)>& test) const {
    for (int poll = 0; poll < 600; ++poll) {
      if (test(screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  bool wait_for_text(const std::string& text) const {
    return wait_for([&](const std::vector<std::string>& lines) {
      for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
      return false;
    });
  }

 private:
  std::string binary_;
  std::string socket_;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

TEST(GridpullTerminal, OneRunShowsMenusAnswersOneProgressLineAndFinished) {
  const std::string tmux_binary = find_on_path("tmux");
  if (tmux_binary.empty()) GTEST_SKIP() << "tmux is not installed";

  ScratchDir dir;
  const RunResult sample = testing_support::run_binary({SAMPLEDATA_BIN, {dir.path()}, "", dir.path(), {}});
  ASSERT_EQ(sample.status, 0) << sample.err;

  Tmux tmux(tmux_binary, dir.file("tmux.socket"));
  // tmux does not always learn a dead pane's exit status, so a shell keeps it in a file.
  const RunResult started = tmux.command({"new-session", "-d", "-s", "lake", "-x", "100", "-y", "30", "-c", dir.path(),
                                          "/bin/sh", "-c", "\"$0\"; echo $? > EXIT.STATUS", GRIDPULL_BIN});
  ASSERT_EQ(started.status, 0) << started.err;
  // Keep the last screen after the program has ended; it waits for its first answer until then.
  ASSERT_EQ(tmux.command({"set-option", "-t", "lake", "remain-on-exit", "on"}).status, 0);

  const struct {
    const char* prompt;
    const char* answer;
  } dialogue[] = {
      // Without their last blank: the screen lines are read without trailing blanks.
      {"Enter the number [1-5,Q]:", "1"},
      {"(or Q to quit):", "3"},
      {"Please enter the starting month for temp/ice data:", "6"},
      {"Please enter the ending month for temp/ice data:", "6"},
  };
  for (const auto& step : dialogue) {
    ASSERT_TRUE(tmux.wait_for_text(step.prompt)) << "no prompt \"" << step.prompt << "\":\n" << joined(tmux.screen());
    ASSERT_EQ(tmux.command({"send-keys", "-t", "lake", step.answer, "Enter"}).status, 0);
  }
  ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return tmux.pane("#{pane_dead}") == "1"; }))
      << "GRIDPULL did not end:\n" << joined(tmux.screen());
  EXPECT_EQ(testing_support::read_file(dir.file("EXIT.STATUS")), "0\n");

  const std::vector<std::string> lines = tmux.screen();
  std::size_t top = 0;
  while (top < lines.size() && lines[top] != "Which lake do you wish to process?") ++top;
  ASSERT_LT(top, lines.size()) << joined(lines);
  const std::vector<std::string> expected = {
      "Which lake do you wish to process?",
      "(1)Superior (2)Michigan (3)Huron (4)Erie (5)Ontario  (Q)Quit",
      "Enter the number [1-5,Q]: 1",
      "",
      "Which data do you wish to extract from the data base?",
      "(1)Locations (2)Bathymetry (3)Watertemp (4)Ice Cover",
      "Enter number(s) separated by commas (or Q to quit): 3",
      "Please enter the starting month for temp/ice data: 6",
      "Please enter the ending month for temp/ice data: 6",
      // 30 progress lines, one for each day of June, each drawn over the last.
      " Now extracting  Temperature Data for June        100%",
      " Finished!",
  };
  ASSERT_GE(lines.size(), top + expected.size()) << joined(lines);
  const std::vector<std::string> shown(lines.begin() + static_cast<std::ptrdiff_t>(top),
                                       lines.begin() + static_cast<std::ptrdiff_t>(top + expected.size()));
  EXPECT_EQ(shown, expected) << joined(lines);
  int progress_lines = 0;
  for (const std::string& line : lines)
    if (line.find("Now extracting") != std::string::npos) ++progress_lines;
  EXPECT_EQ(progress_lines, 1) << joined(lines);
  EXPECT_TRUE(testing_support::file_exists(dir.file("DATAOUT.SUP")));
}

}  // namespace
