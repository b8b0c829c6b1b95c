// GRIDPULL's main routine: the order of the run, the opening of the lake data
// base, the replacement of the extract file, the title line and the closing.
#include <memory>

#include "common/file_name.h"
#include "common/folder_turn.h"
#include "common/layout_io.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "gridpull/layouts.h"
#include "gridpull/run_state.h"

namespace gridpull {
namespace {

const lake::Layout kTitleLine(layouts::kTitleLine);

// " Finished!" and 40 blanks.
constexpr char kFinished[] = " Finished!                                        ";
static_assert(sizeof kFinished - 1 == 50);

std::string_view text(const std::array<char, 12>& a) { return {a.data(), a.size()}; }

void read_base_header(RunState& s) {
  BaseHeader& h = s.header;
  std::int16_t unused16[6];
  std::uint8_t unused4a[4], unused4b[4];
  char unused50[50], unused20[20];
  // unused16[5] takes both unused words, at 84 and 116: the stored data bases leave them unused.
  lake::read_record(kDataBaseUnit, 1,
                    {h.record_length, h.point_count, h.image_rows, h.image_columns, unused16[0], unused16[1],
                     unused16[2], unused16[3], h.start_row, h.start_column, h.end_row, h.end_column,
                     lake::RecordTarget(unused4a, 4), lake::RecordTarget(unused4b, 4), unused16[4],
                     std::span<char>(unused50), unused16[5], std::span<char>(h.title),
                     unused16[5], std::span<char>(unused20)});
}

void run_steps(RunState& s) {
  s.carriage_return = 13;

  dialogue(s);

  s.data_base_name = lake::name_with_code("LAKEBASE.", s.lake_code);
  lake::wait_for_folder_turn();
  lake::open_record_file_two_step(kDataBaseUnit, text(s.data_base_name));

  s.extract_name = lake::name_with_code("DATAOUT.", s.lake_code);
  lake::replace_output_file(kExtractUnit, text(s.extract_name));

  read_base_header(s);
  lake::write(kExtractUnit, kTitleLine, {std::string_view(s.header.title.data(), s.header.title.size())});

  if (s.locations) locations_step(s);
  if (s.bathymetry) bathymetry_step(s);
  gridpoint_tables(s);
  if (s.water_temperature) water_temperature_pass(s);
  if (s.ice_cover) ice_cover_pass(s);

  lake::close_unit(kDataBaseUnit);
  lake::close_unit(kExtractUnit);
  lake::message(lake::kConsole, {kFinished});
  lake::normal_end();
}

}  // namespace

int run(const lake::RunOptions& options) {
  // One state per run, made afresh so a process can run many runs.
  static RunState state;
  std::destroy_at(&state);
  std::construct_at(&state);
  return lake::run_program("GRIDPULL", [] { run_steps(state); }, options);
}

}  // namespace gridpull
