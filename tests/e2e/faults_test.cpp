// Faults end to end: a full disk, the end of the console input at every
// read, data files cut short at every record, random answers at every
// question, and non-finite or overflowing reals. Every run must end by its
// normal end, the fatal-error report or its quit, with nothing false in a file.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "e2e/programs.h"
#include "support/in_process.h"
#include "support/run_binary.h"
#include "tools/climatol_writer.h"
#include "tools/lakebase_builder.h"

namespace {

using testing_support::without_line_ends;
using testing_support::file_exists;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_file;
using testing_support::count_of;
using testing_support::depthnorm;
using testing_support::gridpull;
using testing_support::is_prefix;

const char* const kLakeCodes[5] = {"SUP", "MIC", "HUR", "ERI", "ONT"};
const std::string kTitle = "Fault test lake, thirty chars.";  // 30 characters



std::string message(lake::ErrorKind kind) { return std::string(lake::message_of(kind)); }

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The number after ", RECORD=" in the report, or -1.
long record_of(const std::string& err) {
  const std::string f = without_line_ends(err);
  const std::size_t at = f.find(", RECORD=");
  if (at == std::string::npos) return -1;
  return std::strtol(f.c_str() + at + 9, nullptr, 10);
}

// ---- fixtures ----------------------------------------------------------------

// A data base whose every daily image record carries `codes` byte codes
// made from the day and the row; days beyond `days` are not in the file.
lakefile::LakeBase make_base(int codes, int points, int days) {
  return lakefile::make_lakebase({
      .points = static_cast<std::int16_t>(points),
      .record_length = static_cast<std::int16_t>(48 + codes),
      .frame = {10, 40, 100, 200, 110, 240},
      .title = kTitle,
      .pixel = [](int i) { return static_cast<std::int16_t>(i * 7 % 400 + 1); },
      .depth = [](int i) { return static_cast<std::int16_t>(i * 13 % 250); },
      .bathymetry = {45.5f, 12.25f, 1.0f, 249.0f, 1.0f, 0.0f},
      .days = days,
      .head = [](int d) { return lakefile::RecordHead{5.0f + d / 100.0f, 1.5f, 0.25f, 9.75f, 10.0f, 5.0f}; },
      .codes = {31, 17, 0}});
}

std::string base_file(const lakefile::LakeBase& b) {
  std::string bytes = lakefile::build_lakebase(b);
  if (bytes.size() < 256) bytes.resize(256, '\0');
  return bytes;
}

// Stored values that decode (scale 100, offset 0) to plain hundredths; the
// calendar's year over and over.
lakefile::Climatol make_profile(std::int16_t depths, int day_records) {
  lakefile::Climatol c;
  c.depth_count = depths;
  c.title = "Fault test normals";
  c.subtitle = "by depth";
  auto year = lakefile::calendar_year(depths, 100.0f, 0.0f, [](int doy, int metre) {
    return static_cast<std::int16_t>((doy * 37 + metre * 101) % 4000 - 500);
  });
  for (int k = 0; k < day_records; ++k) c.days.push_back(year[static_cast<std::size_t>(k % 365)]);
  return c;
}

// ---- a full disk ---------------------------------------------------------------

struct DiskCase {
  const char* name;
  bool depthnorm;
  std::string input;               // GRIDPULL's answers
  std::vector<std::string> args;   // DEPTHNORM's command tail
  int codes, points, days;         // the data base; days also of the profile file
  std::int16_t depths;             // the profile file
  std::string file;                // the file that fills the disk
  int unit;
  rlim_t limit;                    // bytes the file system takes, in every file
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }

class FullDisk : public ::testing::TestWithParam<DiskCase> {};

// The file keeps what the disk took, a prefix of the whole run's file; the
// report names the file, its unit and a line not wholly on disk.
TEST_P(FullDisk, EndsTheRunNamingTheLineAndKeepsWhatWasTaken) {
  const DiskCase& c = GetParam();
  ScratchDir whole_dir, limited_dir;
  for (const ScratchDir* d : {&whole_dir, &limited_dir}) {
    if (c.depthnorm) {
      write_file(d->file("CLIMATOL.SUP"), lakefile::build_climatol(make_profile(c.depths, c.days)));
    } else {
      write_file(d->file("LAKEBASE.SUP"), base_file(make_base(c.codes, c.points, c.days)));
    }
  }
  const rlim_t limit = c.limit;
  const auto limited = [limit] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit l{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &l);
  };
  const RunResult whole = c.depthnorm ? depthnorm(whole_dir, c.args) : gridpull(whole_dir, c.input);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const RunResult r =
      c.depthnorm ? depthnorm(limited_dir, c.args, "", limited) : gridpull(limited_dir, c.input, limited);

  EXPECT_EQ(r.status, 4);
  const std::string err = without_line_ends(r.err);
  EXPECT_TRUE(has(err, message(lake::ErrorKind::WriteFailed))) << r.err;
  const std::string unit = c.unit < 0 ? "*" : std::to_string(c.unit);
  EXPECT_TRUE(has(err, ", FILE=" + c.file + ", UNIT=" + unit + ", RECORD=")) << r.err;
  EXPECT_FALSE(has(r.out, "Finished!"));
  if (c.file == "STDOUT") {
    EXPECT_EQ(r.out.size(), limit);
    EXPECT_TRUE(is_prefix(r.out, whole.out));
    // Nine lines of the dialogue, then the progress lines, the last one cut.
    EXPECT_EQ(record_of(r.err), 9 + count_of(r.out, "% \r") + 1) << r.err;
    return;
  }
  if (c.depthnorm) {
    EXPECT_EQ(r.out, "");
  }

  const std::string kept = read_file(limited_dir.file(c.file));
  EXPECT_EQ(kept.size(), limit);
  if (c.file == "SCRATCH.TMP") {
    // Gone before the normal end, so its lines are checked one by one.
    for (std::size_t at = 0, i = 1; at + 19 <= kept.size(); at += 19, ++i) {
      const std::string number = std::to_string(i);
      EXPECT_EQ(kept.substr(at, 5), std::string(5 - number.size(), ' ') + number);
      EXPECT_EQ(kept.substr(at + 17, 2), "\r\n");
    }
    EXPECT_EQ(read_file(limited_dir.file("DATAOUT.SUP")), "Data for " + kTitle + "\r\n");
    const long record = record_of(r.err);
    EXPECT_GT(record, static_cast<long>(limit / 19));
    EXPECT_LE(record, c.points);
    return;
  }
  const std::string full = read_file(whole_dir.file(c.file));
  ASSERT_GT(full.size(), limit) << "the disk must fill up";
  EXPECT_TRUE(is_prefix(kept, full));
  // The line named is one the disk did not wholly take (shown modulo 65536).
  const long shown = record_of(r.err);
  const long first = count_of(kept, "\r\n") + 1, last = count_of(full, "\r\n");
  long record = shown;
  while (record < first) record += 65536;
  EXPECT_LT(shown, 65536) << r.err;
  EXPECT_LE(record, last) << r.err << "lines " << first << " to " << last;
  EXPECT_FALSE(file_exists(limited_dir.file("SCRATCH.TMP")));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FullDisk,
    ::testing::Values(
        // Failing when the file is closed at the end of the run.
        DiskCase{"ExtractFileAtTheClose", false, "1\n2\n", {}, 700 - 48, 600, 0, 0, "DATAOUT.SUP", 12, 5000},
        // Failing in the middle of a long daily pass.
        DiskCase{"ExtractFileInTheDailyPass", false, "1\n3\n1\n12\n", {}, 100, 2, 365, 0, "DATAOUT.SUP", 12, 150000},
        DiskCase{"ScratchFile", false, "1\n1\n", {}, 1200 - 48, 600, 0, 0, "SCRATCH.TMP", 25, 5000},
        // The screen is full: the console's line is named.
        DiskCase{"Screen", false, "1\n3\n1\n12\n", {}, 100, 2, 365, 0, "STDOUT", -1, 5000},
        DiskCase{"ReportFileAtTheClose", true, "", {"SUP"}, 0, 0, 365, 2, "ASC_PROF.SUP", 2, 10000},
        DiskCase{"ReportFileInTheDayPass", true, "", {"SUP"}, 0, 0, 365, 100, "ASC_PROF.SUP", 2, 100000},
        // Beyond line 65535 the report shows the line number modulo 65536.
        DiskCase{"ReportFileBeyondLine65535", true, "", {"SUP"}, 0, 0, 6 * 365, 500, "ASC_PROF.SUP", 2, 6000000}),
    [](const ::testing::TestParamInfo<DiskCase>& i) { return std::string(i.param.name); });

// Another fatal error comes first; the full disk at the closing that follows
// changes neither the error reported nor the ending.
TEST(FullDiskAtTheClosing, LeavesTheFirstErrorReported) {
  ScratchDir dir;
  lakefile::Climatol c = make_profile(2, 365);
  c.records = 1 + 10;  // the day records end after 10 January
  write_file(dir.file("CLIMATOL.SUP"), lakefile::build_climatol(c));
  const RunResult r = depthnorm(dir, {"SUP"}, "", [] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit l{300, 300};  // less than the report head, more than the error report
    ::setrlimit(RLIMIT_FSIZE, &l);
  });
  EXPECT_EQ(r.status, 4);
  const std::string err = without_line_ends(r.err);
  EXPECT_TRUE(has(err, message(lake::ErrorKind::EndOfFile) + ", FILE=CLIMATOL.SUP, UNIT=1, RECORD=11,")) << r.err;
  EXPECT_FALSE(has(err, message(lake::ErrorKind::WriteFailed))) << r.err;
  EXPECT_EQ(count_of(r.err, "\r\n in "), 1) << r.err;
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")).size(), 300u);
}

// ---- console streams that fail ---------------------------------------------------

// A console that cannot be read or written is fatal like any file; a report
// that standard error cannot take changes nothing in the ending. A closed
// pipe is a failing write, not a signal.
TEST(ConsoleFailure, EndsTheRunWithStatusFourAndTouchesNoFile) {
  const auto closed_pipe = [] {
    int p[2];
    if (::pipe(p) == 0) {
      ::close(p[0]);
      ::dup2(p[1], 1);
    }
  };
  const std::string closed = ": the stream is closed or open the wrong way";
  struct {
    const char* name;
    bool depthnorm;
    std::function<void()> in_child;
    std::string report;  // in the report; empty: standard error is closed
  } cases[] = {
      {"GridpullInputClosed", false, [] { ::close(0); },
       message(lake::ErrorKind::ReadFailed) + closed + ", FILE=STDIN, UNIT=*, RECORD=1,"},
      {"GridpullOutputClosed", false, [] { ::close(1); },
       message(lake::ErrorKind::WriteFailed) + closed + ", FILE=STDOUT, UNIT=*, RECORD=1,"},
      {"GridpullOutputPipeWithoutReader", false, closed_pipe,
       "Write error: the screen was closed (broken pipe), FILE=STDOUT, UNIT=*, RECORD=1,"},
      {"GridpullErrorClosedToo", false, [] { ::close(1); ::close(2); }, ""},
      {"DepthnormInputClosed", true, [] { ::close(0); },
       message(lake::ErrorKind::ReadFailed) + closed + ", FILE=STDIN, UNIT=*, RECORD=1,"},
      {"DepthnormOutputClosed", true, [] { ::close(1); },
       message(lake::ErrorKind::WriteFailed) + closed + ", FILE=STDOUT, UNIT=*, RECORD=1,"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), base_file(make_base(4, 2, 365)));
    write_file(dir.file("CLIMATOL.SUP"), lakefile::build_climatol(make_profile(1, 31)));
    const RunResult r =
        c.depthnorm ? depthnorm(dir, {}, "SUP\n", c.in_child) : gridpull(dir, "1\n3\n6\n6\n", c.in_child);
    EXPECT_EQ(r.signal, 0) << c.name;
    EXPECT_EQ(r.status, 4) << c.name;
    if (c.report.empty()) {
      EXPECT_EQ(r.err, "") << c.name;
    } else {
      EXPECT_TRUE(has(without_line_ends(r.err), c.report)) << c.name << r.err;
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"CLIMATOL.SUP", "LAKEBASE.SUP"})) << c.name;
  }
}

// ---- the dialogue as the screen shows it ------------------------------------------

const std::string kLakeMenu =
    "Which lake do you wish to process?\r\n"
    "(1)Superior (2)Michigan (3)Huron (4)Erie (5)Ontario  (Q)Quit\r\n"
    "Enter the number [1-5,Q]: ";
const std::string kKindMenu =
    "Which data do you wish to extract from the data base?\r\n"
    "(1)Locations (2)Bathymetry (3)Watertemp (4)Ice Cover\r\n"
    "Enter number(s) separated by commas (or Q to quit): ";
const std::string kStartPrompt = "Please enter the starting month for temp/ice data: ";
const std::string kEndPrompt = "Please enter the ending month for temp/ice data: ";
const std::string kBadLake = "Invalid entry. Must be 1, 2, 3, 4, or 5.";
const std::string kBadKinds = " Invalid entry. Must be digits 1 to 4.";
const std::string kBadStart = " Invalid start month.  Must be integer 1-12.";
const std::string kBadEnd = " Invalid end month.  Must be integer 1-12.";
const std::string kEndBeforeStart = " Invalid end month.  Must be >= start month.";

// The console's lines: up to LF, a CR right before it dropped; a Ctrl-Z as
// the first character is the end of the input, a later one ends its line.
class ConsoleLines {
 public:
  explicit ConsoleLines(const std::string& input) : in_(input) {}
  bool next(std::string& line) {
    if (pos_ >= in_.size() || in_[pos_] == '\x1a') return false;
    line.clear();
    while (pos_ < in_.size() && in_[pos_] != '\n' && in_[pos_] != '\x1a') line += in_[pos_++];
    if (pos_ < in_.size() && in_[pos_] == '\x1a') {
      while (pos_ < in_.size() && in_[pos_] != '\n') ++pos_;
      ++pos_;
    } else if (pos_ < in_.size()) {
      ++pos_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    return true;
  }

 private:
  const std::string& in_;
  std::size_t pos_ = 0;
};

// (I4): blanks ignored, one sign before the digits, a comma ends the field.
bool read_i4(const std::string& line, int& value) {
  bool sign = false, negative = false, digits = false;
  int v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = i < line.size() ? line[i] : ' ';
    if (c == ' ') continue;
    if (c == ',') break;
    if ((c == '+' || c == '-') && !sign && !digits) {
      sign = true;
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    v = v * 10 + (c - '0');
  }
  if (sign && !digits) return false;
  value = negative ? -v : v;
  return true;
}

// GRIDPULL's dialogue, answer by answer, with the screen it makes.
class DialogueModel {
 public:
  enum class Ask { Lake, Kinds, Start, End, Done, Quit };

  DialogueModel() { show(kLakeMenu); }

  void answer(const std::string& line) {
    ++reads_;
    after_read_ = true;
    switch (ask_) {
      case Ask::Lake: {
        const char c = line.empty() ? ' ' : line[0];
        if (c >= '1' && c <= '5') {
          lake_ = c - '0';
          show("");
          ask_ = Ask::Kinds;
          show(kKindMenu);
        } else if (c == 'Q' || c == 'q') {
          ask_ = Ask::Quit;
        } else {
          show(kBadLake);
          show(kLakeMenu);
        }
        return;
      }
      case Ask::Kinds: {
        std::string a = line.substr(0, std::min<std::size_t>(line.size(), 10));
        a.resize(10, ' ');
        for (std::size_t p = 0; p < 9; ++p) {
          const char c = a[p], n = a[p + 1];
          const bool digit = c >= '1' && c <= '4';
          if (digit && !(n >= '1' && n <= '4')) continue;
          if (!digit && (c == ',' || c == ' ')) continue;
          if (!digit && (c == 'Q' || c == 'q')) {
            ask_ = Ask::Quit;
            return;
          }
          show(kBadKinds);
          show(kKindMenu);
          return;
        }
        for (int k = 0; k < 4; ++k) kinds_[k] = a.find(static_cast<char>('1' + k)) != std::string::npos;
        if (kinds_[2] || kinds_[3]) {
          ask_ = Ask::Start;
          show(kStartPrompt);
        } else {
          ask_ = Ask::Done;
        }
        return;
      }
      case Ask::Start: {
        int v = 0;
        if (read_i4(line, v) && v >= 1 && v <= 12) {
          start_ = v;
          ask_ = Ask::End;
          show(kEndPrompt);
        } else {
          show(kBadStart);
          show(kStartPrompt);
        }
        return;
      }
      case Ask::End: {
        int v = 0;
        if (!read_i4(line, v) || v < 1 || v > 12) {
          show(kBadEnd);
          show(kEndPrompt);
        } else if (v < start_) {
          show(kEndBeforeStart);
          show(kEndPrompt);
        } else {
          end_ = v;
          ask_ = Ask::Done;
        }
        return;
      }
      case Ask::Done:
      case Ask::Quit:
        return;
    }
  }

  // Feeds the input line by line until the dialogue ends or the input does.
  void run(const std::string& input) {
    ConsoleLines lines(input);
    std::string line;
    while (asking() && lines.next(line)) answer(line);
  }

  bool asking() const { return ask_ != Ask::Done && ask_ != Ask::Quit; }
  Ask ask() const { return ask_; }
  const std::string& screen() const { return screen_; }
  long reads() const { return reads_; }
  // The same choices as plain answers.
  std::string plain_answers() const {
    std::string kinds;
    for (int k = 0; k < 4; ++k) {
      if (!kinds_[k]) continue;
      if (!kinds.empty()) kinds += ",";
      kinds += static_cast<char>('1' + k);
    }
    std::string s = std::to_string(lake_) + "\n" + kinds + "\n";
    if (kinds_[2] || kinds_[3]) s += std::to_string(start_) + "\n" + std::to_string(end_) + "\n";
    return s;
  }

 private:
  void show(const std::string& text) {
    screen_ += after_read_ ? "\r" : "\r\n";
    screen_ += text;
    after_read_ = false;
  }

  std::string screen_;
  bool after_read_ = false;
  long reads_ = 0;
  Ask ask_ = Ask::Lake;
  int lake_ = 0, start_ = 0, end_ = 0;
  bool kinds_[4] = {false, false, false, false};
};

// ---- the end of the console input ------------------------------------------------

// At each of GRIDPULL's reads, also after wrong answers and with a Ctrl-Z:
// the end-of-file error of STDIN with the number of the line being read;
// neither the old extract file nor an old scratch file is touched.
TEST(EndOfInput, AtEveryGridpullReadIsFatalAndTouchesNoFile) {
  const std::string inputs[] = {
      "",                                     // the lake menu
      "\x1a\n",                               // a Ctrl-Z first
      "\x1a",
      "7\n",                                  // the lake menu again
      "1\n",                                  // the data-kind menu
      "1\n13\n",                              // and again
      "1\n3\n",                               // the start month
      "1\n3\nx\n",                            // after its error branch
      "1\n3\n6\n",                            // the end month
      "1\n3\n6\n5\n",                         // after each of its messages
      "1\n3\n6\n13\n",
      "1\n3\n6\n\x1a",                        // a Ctrl-Z without a line end
      "1\n4\n6\n\x1a" "6\n",                  // lines after it are never read
      "1\n1,3\n2\n\x1a\r\n12\n",
      "1\n3\nab\x1a" "cd\n+\n6\n\x1a\x1a\n",  // a later Ctrl-Z only ends its line
  };
  for (const std::string& input : inputs) {
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), base_file(make_base(4, 2, 365)));
    write_file(dir.file("DATAOUT.SUP"), "old extract\r\n");
    write_file(dir.file("SCRATCH.TMP"), "old scratch\r\n");
    DialogueModel model;
    model.run(input);
    ASSERT_TRUE(model.asking()) << input;
    const RunResult r = gridpull(dir, input);
    EXPECT_EQ(r.status, 4) << input;
    EXPECT_EQ(r.out, model.screen() + "\r") << input;
    EXPECT_TRUE(has(without_line_ends(r.err), message(lake::ErrorKind::EndOfFile) + ", FILE=STDIN, UNIT=*, RECORD=" +
                                     std::to_string(model.reads() + 1) + ","))
        << input << r.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"DATAOUT.SUP", "LAKEBASE.SUP", "SCRATCH.TMP"}));
    EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "old extract\r\n");
    EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), "old scratch\r\n");
  }
}

TEST(EndOfInput, AtDepthnormsPromptIsFatalAndTouchesNoFile) {
  const std::string prompt = "\r\nPlease enter the lake name (SUP,MIC,NHU,GEO,ERI,ONT): ";
  struct {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {{{}, ""}, {{}, "\x1a\n"}, {{}, "\x1aSUP\n"}, {{"   ", "XYZ"}, ""}, {{"   ", "JUN", "AUG"}, "\x1a"}};
  for (const auto& c : cases) {
    ScratchDir dir;
    write_file(dir.file("CLIMATOL.SUP"), lakefile::build_climatol(make_profile(2, 365)));
    write_file(dir.file("ASC_PROF.SUP"), "old report\r\n");
    const RunResult r = depthnorm(dir, c.args, c.input);
    EXPECT_EQ(r.status, 4) << c.input;
    // The explanation of a bad option would only come after the answer.
    EXPECT_EQ(r.out, prompt + "\r") << c.input;
    EXPECT_TRUE(has(without_line_ends(r.err), message(lake::ErrorKind::EndOfFile) + ", FILE=STDIN, UNIT=*, RECORD=1,"))
        << r.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"ASC_PROF.SUP", "CLIMATOL.SUP"}));
    EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), "old report\r\n");
  }
}

// ---- random answers -----------------------------------------------------------

// Lines of random bytes (LF aside): printable, control and high bytes, with
// the characters the questions look at coming more often. A fixed seed
// makes every run the same.
class RandomLines {
 public:
  explicit RandomLines(std::uint32_t seed) : gen_(seed) {}

  std::string line() {
    const std::uint32_t kind = below(100);
    const std::size_t size = kind < 60   ? below(6)
                             : kind < 95 ? below(14)
                             : kind < 99 ? below(300)
                                         : 5000 + below(100);
    std::string s;
    for (std::size_t i = 0; i < size; ++i) s += byte();
    return s;
  }

 private:
  std::uint32_t below(std::size_t n) { return static_cast<std::uint32_t>(gen_() % n); }

  char byte() {
    static const std::string kFavoured = "01234567891212,,,   +-Qq\t\r\x1a\x7f";
    char c = 0;
    switch (below(4)) {
      case 0: c = kFavoured[below(kFavoured.size())]; break;
      case 1: c = static_cast<char>(32 + below(95)); break;
      case 2: c = static_cast<char>(below(32)); break;
      default: c = static_cast<char>(below(256)); break;
    }
    return c == '\n' ? ' ' : c;
  }

  std::mt19937 gen_;
};

struct RandomCase {
  const char* name;
  std::string before;        // plain answers to the earlier questions
  std::string after;         // plain answers to the later questions
  bool can_quit;
  std::uint32_t seed;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class RandomAnswers : public ::testing::TestWithParam<RandomCase> {};

// Two thousand refused answers keep the question coming back with its
// message; then the end of the input, a quit, or an accepted answer, after
// which the run is the run of the same choices given plainly.
TEST_P(RandomAnswers, KeepAskingAndEndAsTheAnswersSay) {
  const RandomCase& c = GetParam();
  const std::string base = base_file(make_base(2, 2, 365));

  DialogueModel at_question;
  at_question.run(c.before);
  const DialogueModel::Ask question = at_question.ask();
  RandomLines random(c.seed);
  std::string refused = c.before;
  std::vector<std::string> accepted;
  std::string quit;
  for (int kept = 0; kept < 2000;) {
    const std::string raw = random.line();
    std::string line;
    const std::string typed = raw + "\n";
    if (!ConsoleLines(typed).next(line)) continue;  // a Ctrl-Z first: the end of the input
    DialogueModel next = at_question;
    next.answer(line);
    if (next.ask() == question) {
      refused += typed;
      at_question = next;
      ++kept;
    } else if (next.ask() == DialogueModel::Ask::Quit) {
      if (quit.empty()) quit = typed;
    } else if (accepted.size() < 3) {
      accepted.push_back(typed);
    }
  }
  ASSERT_FALSE(accepted.empty()) << "no random answer was accepted";

  struct Ending {
    const char* name;
    std::string input;
  };
  std::vector<Ending> endings = {{"end of input", refused}};
  for (const std::string& a : accepted) endings.push_back({"accepted", refused + a + c.after});
  if (c.can_quit) {
    ASSERT_FALSE(quit.empty()) << "no random answer quits";
    endings.push_back({"quit", refused + quit});
  }
  for (const Ending& e : endings) {
    ScratchDir dir;
    for (const char* code : kLakeCodes) write_file(dir.file(std::string("LAKEBASE.") + code), base);
    DialogueModel model;
    model.run(e.input);
    const RunResult r = gridpull(dir, e.input);
    EXPECT_EQ(r.signal, 0) << e.name;
    if (model.ask() == DialogueModel::Ask::Quit || model.asking()) {
      const bool at_end = model.asking();
      EXPECT_EQ(r.status, at_end ? 4 : 0) << e.name << r.err;
      EXPECT_TRUE(r.out == model.screen() + "\r") << e.name;
      EXPECT_EQ(dir.entries().size(), 5u) << e.name;
      if (at_end) {
        EXPECT_TRUE(has(without_line_ends(r.err), message(lake::ErrorKind::EndOfFile) + ", FILE=STDIN, UNIT=*, RECORD=" +
                                         std::to_string(model.reads() + 1) + ","))
            << e.name << r.err;
      } else {
        EXPECT_EQ(r.err, "") << e.name;
      }
      continue;
    }
    // The same choices answered plainly at once.
    ScratchDir plain_dir;
    for (const char* code : kLakeCodes) write_file(plain_dir.file(std::string("LAKEBASE.") + code), base);
    const std::string plain_input = model.plain_answers();
    DialogueModel plain_model;
    plain_model.run(plain_input);
    const RunResult plain = gridpull(plain_dir, plain_input);
    ASSERT_EQ(plain.status, 0) << plain_input << plain.err;
    ASSERT_TRUE(is_prefix(plain_model.screen(), plain.out)) << plain_input;
    EXPECT_EQ(r.status, 0) << e.name << r.err;
    EXPECT_EQ(r.err, "") << e.name;
    EXPECT_TRUE(r.out == model.screen() + plain.out.substr(plain_model.screen().size())) << e.name;
    EXPECT_EQ(dir.entries(), plain_dir.entries()) << e.name;
    for (const std::string& name : plain_dir.entries()) {
      EXPECT_TRUE(read_file(dir.file(name)) == read_file(plain_dir.file(name))) << e.name << " " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RandomAnswers,
    ::testing::Values(RandomCase{"Lake", "", "\n", true, 1001},
                      RandomCase{"Kinds", "2\n", "6\n7\n", true, 1002},
                      RandomCase{"StartMonth", "3\n3\n", "12\n", false, 1003},
                      // Start month 6: the end months 1 to 5 bring their own message.
                      RandomCase{"EndMonth", "4\n4\n6\n", "", false, 1004}),
    [](const ::testing::TestParamInfo<RandomCase>& i) { return std::string(i.param.name); });

// DEPTHNORM's one question takes any answer as the lake code: its first
// three characters name the files (up to a blank or NUL, letters matched
// without regard to case), and a profile file that is not there is the
// missing-file error. The lines after the first are never read.
TEST(RandomAnswers, DepthnormLakePromptTakesAnyCode) {
  const std::string prompt = "\r\nPlease enter the lake name (SUP,MIC,NHU,GEO,ERI,ONT): ";
  const lakefile::Climatol profile = make_profile(1, 31);
  ScratchDir plain_dir;
  write_file(plain_dir.file("CLIMATOL.SUP"), lakefile::build_climatol(profile));
  ASSERT_EQ(depthnorm(plain_dir, {"SUP"}).status, 0);
  const std::string report = read_file(plain_dir.file("ASC_PROF.SUP"));

  std::mt19937 gen(2001);
  const std::string favoured = "SUPsupSUPsup  \t\x01\x7f\xe9/.,?*";
  RandomLines more(2002);
  int opened = 0;
  for (int run = 0; run < 120; ++run) {
    std::string code;
    const bool sup = gen() % 3 == 0;  // SUP in any case
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t pick = gen() % 8;
      char ch = pick < 5 ? favoured[gen() % favoured.size()] : pick < 7 ? static_cast<char>(gen() % 256) : '\0';
      if (ch == '\n' || ch == '\x1a' || ch == '\r') ch = 's';
      if (sup) ch = "SUPsup"[i + (gen() % 2) * 3];
      code += ch;
    }
    // A short answer, or the code followed by anything.
    std::string input = gen() % 4 == 0 ? code.substr(0, gen() % 3) : code + more.line();
    code = input.substr(0, std::min<std::size_t>(3, input.size()));
    input += "\n";
    for (int k = 0; k < 20; ++k) input += more.line() + "\n";
    // The name as the file system gets it, and whether it finds CLIMATOL.SUP.
    std::string lake = code;
    lake.resize(3, ' ');
    std::string name = "CLIMATOL." + lake.substr(0, std::min(lake.find(' '), lake.find('\0')));
    std::string folded = name;
    for (char& ch : folded) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    }
    const bool found = folded == "CLIMATOL.SUP";
    ScratchDir dir;
    write_file(dir.file("CLIMATOL.SUP"), lakefile::build_climatol(profile));
    const RunResult r = depthnorm(dir, {}, input);
    EXPECT_EQ(r.signal, 0);
    EXPECT_TRUE(r.out == prompt + "\r") << run;
    if (found) {
      ++opened;
      EXPECT_EQ(r.status, 0) << run << r.err;
      EXPECT_TRUE(read_file(dir.file("ASC_PROF." + name.substr(9))) == report) << run;
      EXPECT_EQ(dir.entries().size(), 2u) << run;
    } else {
      EXPECT_EQ(r.status, 4) << run;
      EXPECT_TRUE(has(r.err, message(lake::ErrorKind::FileMissing) + ", FILE=" + name + ", UNIT=1\r\n"))
          << run << ": " << r.err;
      EXPECT_EQ(dir.entries(), std::vector<std::string>{"CLIMATOL.SUP"}) << run;
    }
  }
  EXPECT_GT(opened, 5) << "too few answers named the profile file";
}

// ---- data files cut short --------------------------------------------------------

// Every record boundary of the file and a byte inside every record, and the
// sizes around the 256 bytes of the first opening.
std::vector<std::size_t> cut_points(std::size_t record_length, std::size_t records) {
  std::set<std::size_t> cuts = {0, 1, 255, 256};
  for (std::size_t k = 1; k <= records; ++k) {
    cuts.insert(k * record_length);
    cuts.insert((k - 1) * record_length + record_length / 2);
  }
  return {cuts.begin(), cuts.end()};
}

// The screen after the dialogue up to the end of its n-th progress line.
std::string progress_lines(const std::string& after_dialogue, int n) {
  std::size_t end = 0;  // just after the advance that begins the first line
  for (int i = 0; i < n; ++i) end = after_dialogue.find('\r', end + 1);
  return after_dialogue.substr(0, end + 1);
}

// All four data kinds over January, records of 260 bytes: a cut before the
// end of record 36 ends the run with the end-of-file error naming the last
// record found, the files holding what came before; any later cut is no
// loss. Record 1 of 260 bytes lies beyond a file of 256 to 259 bytes.
TEST(CutDataFile, GridpullWithEveryDataKind) {
  constexpr std::size_t kLength = 260;
  constexpr long kRecordsRead = 36;  // day 31 is record 36
  const std::string input = "1\n1,2,3,4\n1\n1\n";
  const std::string bytes = base_file(make_base(kLength - 48, 2, 35));  // 40 records
  ScratchDir whole_dir;
  write_file(whole_dir.file("LAKEBASE.SUP"), bytes);
  const RunResult whole = gridpull(whole_dir, input);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(whole_dir.file("DATAOUT.SUP"));
  DialogueModel model;
  model.run(input);
  ASSERT_TRUE(is_prefix(model.screen(), whole.out));
  const std::string after_dialogue = whole.out.substr(model.screen().size());
  // The temperature groups of January begin with these label lines.
  const std::size_t group_at[3] = {full.find("\r\nGPNum   1/01") + 2, full.find("\r\nGPNum   1/12") + 2,
                                   full.find("\r\nGPNum   1/23") + 2};

  for (const std::size_t size : cut_points(kLength, bytes.size() / kLength)) {
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), bytes.substr(0, size));
    write_file(dir.file("DATAOUT.SUP"), "old extract\r\n");
    const RunResult r = gridpull(dir, input);
    const long found = size < 256 ? 0 : static_cast<long>(size / kLength);
    const std::string extract = read_file(dir.file("DATAOUT.SUP"));
    if (found >= kRecordsRead) {
      EXPECT_EQ(r.status, 0) << size << r.err;
      EXPECT_TRUE(extract == full) << size;
      EXPECT_TRUE(r.out == whole.out) << size;
      continue;
    }
    EXPECT_EQ(r.status, 4) << size;
    EXPECT_TRUE(has(without_line_ends(r.err), message(lake::ErrorKind::EndOfFile) + ", FILE=LAKEBASE.SUP, UNIT=11, RECORD=" +
                                     std::to_string(found) + ","))
        << size << r.err;
    const long failed = found + 1;  // the record the run asked for
    int progress = 0;
    std::string expected;
    if (size < 256) {
      expected = "old extract\r\n";  // the first opening failed: the file is not touched
    } else if (failed == 1) {
      expected = "";  // replaced, then record 1 of its own length failed
    } else if (failed <= 5) {
      expected = "Data for " + kTitle + "\r\n";
      progress = failed <= 3 ? 2 : 4;
    } else {
      const long day = failed - 5;
      expected = full.substr(0, group_at[(day >= 12 ? 1 : 0) + (day >= 23 ? 1 : 0)]);
      progress = 4 + static_cast<int>(day);
    }
    EXPECT_TRUE(extract == expected) << size << ": " << extract.size() << " bytes, not " << expected.size();
    EXPECT_EQ(file_exists(dir.file("SCRATCH.TMP")), failed == 4 || failed == 5) << size;
    EXPECT_TRUE(r.out == model.screen() + (progress == 0 ? "\r" : progress_lines(after_dialogue, progress)))
        << size;
  }
}

// The report names the last record found, which is not the one before the
// record asked for when the months skip records.
TEST(CutDataFile, GridpullNamesTheLastRecordFound) {
  struct {
    std::string input;
    long records;  // whole records in the file
    long named;    // -1: the run ends normally
  } cases[] = {
      {"1\n3\n6\n6\n", 100, 1},         // only record 1 was read before record 157
      {"1\n2,3\n6\n6\n", 100, 5},       // the bathymetry records come before
      {"1\n1,4\n6\n7\n", 170, 170},     // in the middle of June
      {"1\n3,4\n6\n6\n", 186, -1},      // 30 June is record 186
      {"1\n1,2\n", 5, -1},              // no daily pass: records 1 to 5 are enough
      {"1\n\n", 1, -1},                 // no data kind: record 1 alone
  };
  const std::string bytes = base_file(make_base(256 - 48, 2, 365));
  for (const auto& c : cases) {
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), bytes.substr(0, static_cast<std::size_t>(c.records) * 256));
    const RunResult r = gridpull(dir, c.input);
    if (c.named < 0) {
      EXPECT_EQ(r.status, 0) << c.input << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 4) << c.input;
    EXPECT_TRUE(has(without_line_ends(r.err), message(lake::ErrorKind::EndOfFile) + ", FILE=LAKEBASE.SUP, UNIT=11, RECORD=" +
                                     std::to_string(c.named) + ","))
        << c.input << r.err;
    // The main routine spans several files: its line is named with the daily pass's.
    EXPECT_TRUE(has(r.err, "\r\n in GRIDPULL line ") && has(r.err, " of daily_pass.cpp\r\n")) << c.input << r.err;
  }
}

// A profile file of January and 9 days of February in records of 300
// bytes: January is in the report once its last record has been read.
TEST(CutDataFile, DepthnormProfileFile) {
  constexpr std::size_t kLength = 300;
  constexpr long kRecords = 41;
  lakefile::Climatol c = make_profile(3, static_cast<int>(kRecords - 1));
  c.record_length = kLength;
  const std::string bytes = lakefile::build_climatol(c);
  ScratchDir whole_dir;
  write_file(whole_dir.file("CLIMATOL.SUP"), bytes);
  const RunResult whole = depthnorm(whole_dir, {"SUP"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(whole_dir.file("ASC_PROF.SUP"));
  std::size_t head_size = 0;
  for (int i = 0; i < 7; ++i) head_size = full.find("\r\n", head_size) + 2;
  ASSERT_TRUE(has(full.substr(head_size), "Profiles for JAN"));
  ASSERT_FALSE(has(full, "Profiles for FEB"));

  for (const std::size_t size : cut_points(kLength, kRecords)) {
    ScratchDir dir;
    write_file(dir.file("CLIMATOL.SUP"), bytes.substr(0, size));
    write_file(dir.file("ASC_PROF.SUP"), "old report\r\n");
    const RunResult r = depthnorm(dir, {"SUP"});
    EXPECT_EQ(r.out, "") << size;
    const long found = size < 256 ? 0 : static_cast<long>(size / kLength);
    const std::string report = read_file(dir.file("ASC_PROF.SUP"));
    if (found >= kRecords) {
      EXPECT_EQ(r.status, 0) << size << r.err;
      EXPECT_TRUE(report == full) << size;
      continue;
    }
    EXPECT_EQ(r.status, 4) << size;
    EXPECT_TRUE(has(without_line_ends(r.err), message(lake::ErrorKind::EndOfFile) + ", FILE=CLIMATOL.SUP, UNIT=1, RECORD=" +
                                     std::to_string(found) + ","))
        << size << r.err;
    const std::string expected = size < 256    ? "old report\r\n"
                                 : found == 0  ? ""
                                 : found < 32  ? full.substr(0, head_size)
                                               : full;
    EXPECT_TRUE(report == expected) << size << ": " << report.size() << " bytes, not " << expected.size();
  }
}

// ---- reals that are no number or do not fit --------------------------------------

constexpr float kInf = std::numeric_limits<float>::infinity();

float from_bits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Where the n-th line after `from` ends.
std::size_t after_lines(const std::string& text, std::size_t from, int n) {
  for (int i = 0; i < n; ++i) from = text.find("\r\n", from) + 2;
  return from;
}

struct GridpullRealCase {
  const char* name;
  std::string input;
  std::function<void(lakefile::LakeBase&)> spoil;
  bool fatal;
  lake::ErrorKind kind;
  std::function<std::size_t(const std::string&)> kept;  // bytes of the clean run's file
};

void PrintTo(const GridpullRealCase& c, std::ostream* os) { *os << c.name; }

class GridpullReals : public ::testing::TestWithParam<GridpullRealCase> {};

// The run ends with the fault's own error where the value is met; the
// extract file holds the clean run's lines before it, and no number made of
// the bad value.
TEST_P(GridpullReals, EndWithTheirFaultAndKeepTheLinesBefore) {
  const GridpullRealCase& c = GetParam();
  const lakefile::LakeBase clean = make_base(4, 3, 365);
  lakefile::LakeBase spoiled = clean;
  c.spoil(spoiled);
  ScratchDir clean_dir, dir;
  write_file(clean_dir.file("LAKEBASE.SUP"), base_file(clean));
  write_file(dir.file("LAKEBASE.SUP"), base_file(spoiled));
  const RunResult whole = gridpull(clean_dir, c.input);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(clean_dir.file("DATAOUT.SUP"));
  const RunResult r = gridpull(dir, c.input);
  const std::string extract = read_file(dir.file("DATAOUT.SUP"));
  if (!c.fatal) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(extract == full);
    return;
  }
  EXPECT_EQ(r.status, 4);
  EXPECT_TRUE(has(without_line_ends(r.err), message(c.kind))) << r.err;
  EXPECT_FALSE(has(without_line_ends(r.err), "FILE=")) << r.err;
  EXPECT_FALSE(has(r.out, "Finished!"));
  const std::size_t kept = c.kept(full);
  EXPECT_TRUE(extract == full.substr(0, kept)) << extract.size() << " bytes, not " << kept;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GridpullReals,
    ::testing::Values(
        // Title line and header block stand; the statistics cannot be written.
        GridpullRealCase{"BathymetryMeanInfinite", "1\n2\n", [](auto& b) { b.bathymetry.mean = kInf; }, true,
                         lake::ErrorKind::NonFinite, [](const std::string& f) { return after_lines(f, 0, 5); }},
        // The first line of the statistics is written before the second fails.
        GridpullRealCase{"BathymetryMaximumNaN", "1\n1,2\n",
                         [](auto& b) { b.bathymetry.maximum = from_bits(0xFFC01234u); }, true,
                         lake::ErrorKind::NonFinite, [](const std::string& f) { return after_lines(f, 0, 6); }},
        // The first group gets its label line, then its Mean row fails.
        GridpullRealCase{"DayMeanMinusInfinity", "1\n3\n1\n1\n", [](auto& b) { b.days[2].head.mean = -kInf; },
                         true, lake::ErrorKind::NonFinite,
                         [](const std::string& f) { return after_lines(f, 0, 6); }},
        // In the last group, after its Mean and StdDv rows.
        GridpullRealCase{"DayMinimumSignalingNaN", "1\n3\n1\n1\n",
                         [](auto& b) { b.days[24].head.minimum = from_bits(0x7F800001u); }, true,
                         lake::ErrorKind::NonFinite,
                         [](const std::string& f) { return after_lines(f, f.find("GPNum   1/23"), 3); }},
        GridpullRealCase{"DayStatisticsAreDroppedByTheIcePass", "1\n4\n1\n1\n",
                         [](auto& b) {
                           for (auto& d : b.days) d.head = {kInf, -kInf, from_bits(0x7FC00000u), kInf, 0, kInf};
                         },
                         false, lake::ErrorKind::NonFinite, nullptr},
        // (code + infinity) / scale is infinite: it does not fit the table.
        GridpullRealCase{"CodeOffsetMinusInfinity", "1\n3\n1\n1\n",
                         [](auto& b) { b.days[4].head.code_offset = -kInf; }, true, lake::ErrorKind::FpInvalid,
                         [](const std::string& f) { return after_lines(f, 0, 5); }},
        // The smallest denormal scale: a quotient far beyond the table.
        GridpullRealCase{"CodeScaleDenormal", "1\n3\n1\n1\n",
                         [](auto& b) { b.days[4].head.code_scale = from_bits(1u); }, true,
                         lake::ErrorKind::FpInvalid, [](const std::string& f) { return after_lines(f, 0, 5); }},
        GridpullRealCase{"CodeScaleMinusZero", "1\n3\n1\n1\n",
                         [](auto& b) {
                           b.days[4].head.code_scale = -0.0f;
                           b.days[4].codes = {200, 11, 12, 13};
                         },
                         true, lake::ErrorKind::FpDivZero,
                         [](const std::string& f) { return after_lines(f, 0, 5); }}),
    [](const ::testing::TestParamInfo<GridpullRealCase>& i) { return std::string(i.param.name); });

struct DepthnormRealCase {
  const char* name;
  std::int16_t depths;
  std::function<void(lakefile::DayRecord&)> spoil;  // of 9 February, day 40
  bool fatal;
  lake::ErrorKind kind;
  bool february_heading;  // the fault is met when February's first block is written
};

void PrintTo(const DepthnormRealCase& c, std::ostream* os) { *os << c.name; }

class DepthnormReals : public ::testing::TestWithParam<DepthnormRealCase> {};

TEST_P(DepthnormReals, EndWithTheirFaultAndKeepTheLinesBefore) {
  const DepthnormRealCase& c = GetParam();
  const lakefile::Climatol clean = make_profile(c.depths, 365);
  lakefile::Climatol spoiled = clean;
  c.spoil(spoiled.days[39]);
  ScratchDir clean_dir, dir;
  write_file(clean_dir.file("CLIMATOL.SUP"), lakefile::build_climatol(clean));
  write_file(dir.file("CLIMATOL.SUP"), lakefile::build_climatol(spoiled));
  const RunResult whole = depthnorm(clean_dir, {"SUP"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(clean_dir.file("ASC_PROF.SUP"));
  const RunResult r = depthnorm(dir, {"SUP"});
  const std::string report = read_file(dir.file("ASC_PROF.SUP"));
  EXPECT_EQ(r.out, "");
  if (!c.fatal) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(report == full);
    return;
  }
  EXPECT_EQ(r.status, 4);
  EXPECT_TRUE(has(without_line_ends(r.err), message(c.kind))) << r.err;
  // January, then February's first heading when the value reached the table.
  const std::size_t february =
      full.find("\r\n\r\n" + std::string(20, ' ') + "Normal Lake Temperature Profiles for FEB");
  ASSERT_NE(february, std::string::npos);
  const std::size_t kept = c.february_heading ? after_lines(full, february, 8) : february;
  EXPECT_TRUE(report == full.substr(0, kept)) << report.size() << " bytes, not " << kept;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DepthnormReals,
    ::testing::Values(
        // (stored - infinity) / scale is minus infinity, exactly: no fault
        // until the row that would print it.
        DepthnormRealCase{"DayOffsetInfinite", 2, [](auto& d) { d.offset = kInf; }, true,
                          lake::ErrorKind::NonFinite, true},
        DepthnormRealCase{"DayScaleNaN", 2, [](auto& d) { d.scale = from_bits(0x7FC00000u); }, true,
                          lake::ErrorKind::FpInvalid, false},
        DepthnormRealCase{"DayOffsetNaN", 2, [](auto& d) { d.offset = from_bits(0xFF800001u); }, true,
                          lake::ErrorKind::FpInvalid, false},
        DepthnormRealCase{"DayScaleMinusZero", 2, [](auto& d) { d.scale = -0.0f; }, true,
                          lake::ErrorKind::FpDivZero, false},
        DepthnormRealCase{"NegativeQuotientBeyondReal32", 2,
                          [](auto& d) {
                            d.scale = 1e-38f;
                            d.stored[1] = -30000;
                          },
                          true, lake::ErrorKind::FpOverflow, false},
        // With no depths nothing is decoded, whatever the scale.
        DepthnormRealCase{"DayScaleZeroWithoutDepths", 0, [](auto& d) { d.scale = 0; }, false,
                          lake::ErrorKind::FpDivZero, false}),
    [](const ::testing::TestParamInfo<DepthnormRealCase>& i) { return std::string(i.param.name); });

}  // namespace
