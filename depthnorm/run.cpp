// DEPTHNORM's main routine: the command tail, the lake prompt, the month
// options, the two files, the report head, the day pass and the closing.
#include "depthnorm/run.h"

#include <memory>

#include "common/file_name.h"
#include "common/folder_turn.h"
#include "common/layout_io.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "depthnorm/layouts.h"
#include "depthnorm/routines.h"

namespace depthnorm {
namespace {

// Turns the command tail into a lake code and a month range, then reads that lake's profile file
// and writes its report. run() puts the tail into one static RunState and hands run_steps to
// lake::run_program; every step then works on that state. The order matters: the lake code makes
// both file names, the months choose the coverage texts, and the header record must be read before
// the report head and the day pass use it.
const lake::Layout kLakePrompt(layouts::kLakePrompt);
const lake::Layout kLakeAnswer(layouts::kLakeAnswer);

constexpr std::size_t kTailLength = 127;

struct RunState {
  std::array<char, kTailLength> tail{};
  std::array<char, 3> lake_code{};
  std::array<char, 12> profile_name{};
  std::array<char, 12> report_name{};
  MonthOption option{};
  std::int32_t first_month = 0;
  std::int32_t last_month = 0;
  CoverageText first_coverage{};
  CoverageText second_coverage{};
  HeaderRecord header;
  DayTable day_table;
  StoredValues stored;
};

// Columns first..first+N-1 of the command tail.
template <std::size_t N>
void take_columns(const std::array<char, kTailLength>& tail, std::size_t first, std::array<char, N>& into) {
  // `first` counts from 1 and is not checked, so first + N - 1 must stay within 127. With " SUP
  // JAN", column 2 gives SUP and column 6 gives JAN.
  for (std::size_t i = 0; i < N; ++i) {
    into[i] = tail[first - 1 + i];
  }
}

// The lengths are compared too, so `text` must have exactly as many characters as the option,
// blanks included.
bool is(const MonthOption& option, std::string_view text) {
  return std::string_view(option.data(), option.size()) == text;
}

// One month option: 0 when absent, else what OPTION_CHECK makes of it.
void month_from_option(RunState& s, std::size_t first_column, std::int32_t& month) {
  static const std::int32_t kOptionLength = 3;
  take_columns(s.tail, first_column, s.option);
  CAPS(s.option, kOptionLength);
  if (is(s.option, "   ") || is(s.option, "???")) {
    month = 0;
  } else {
    OPTION_CHECK(s.option, month);
  }
}

void run_steps(RunState& s) {
  take_columns(s.tail, 2, s.lake_code);
  if (is(s.lake_code, "   ")) {
    lake::write(lake::kConsole, kLakePrompt);
    lake::read(lake::kConsole, kLakeAnswer, {std::span<char>(s.lake_code)});
  }
  s.profile_name = lake::name_with_code("CLIMATOL.", s.lake_code);
  s.report_name = lake::name_with_code("ASC_PROF.", s.lake_code);

  month_from_option(s, 6, s.first_month);
  month_from_option(s, 10, s.last_month);
  // Without a first month the whole year is taken, even if a last month was given. A last month
  // that is absent (0) or earlier than the first gives a single month: JAN alone becomes 1 to 1.
  if (s.first_month == 0) {
    s.first_month = 1;
    s.last_month = 12;
  } else if (s.last_month < s.first_month) {
    s.last_month = s.first_month;
  }

  lake::wait_for_folder_turn();
  lake::open_record_file_two_step(kProfileUnit, std::string_view(s.profile_name.data(), s.profile_name.size()));
  lake::replace_output_file(kReportUnit, std::string_view(s.report_name.data(), s.report_name.size()));

  choose_coverage(s.first_month, s.last_month, s.first_coverage, s.second_coverage);
  read_header_record(s.header);
  write_report_head(s.header, s.first_coverage, s.second_coverage);

  day_pass(s.day_table, s.stored, s.header, s.first_month, s.last_month);

  lake::close_unit(kProfileUnit);
  lake::close_unit(kReportUnit);
  lake::normal_end();
}

}  // namespace

int run(std::string_view tail, const lake::RunOptions& options) {
  // One state per run, made afresh so a process can run many runs.
  static RunState state;
  // The old state must be destroyed before a new one is built in its place. Being static, it is
  // reached by the captureless lambda below, and it serves one run at a time.
  std::destroy_at(&state);
  std::construct_at(&state);
  // Blanks go in first because the fresh array holds zero bytes, and the tests for an absent code
  // or option look for blanks.
  state.tail.fill(' ');
  tail.substr(0, kTailLength).copy(state.tail.data(), kTailLength);
  return lake::run_program("DEPTHNORM", [] { run_steps(state); }, options);
}

}  // namespace depthnorm
