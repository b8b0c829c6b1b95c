// GRIDPULL's gridpoint section end to end: locations (through MERCAT and the
// scratch file), bathymetry, their tables, the two-record tables and the
// limits of the record buffer. The real binary in a scratch directory,
// answers piped in, exact bytes of the screen and of every file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "e2e/gridpull_screen.h"
#include "e2e/programs.h"
#include "support/in_process.h"
#include "support/run_binary.h"
#include "tools/lakebase_builder.h"

namespace {

using testing_support::without_line_ends;
using testing_support::file_exists;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_file;
using testing_support::gridpull;
using testing_support::kFinished;
using testing_support::kKindMenu;
using testing_support::kLakeMenu;

constexpr std::string_view kTitleText = "Lake data base for tests  v2.0";
static_assert(kTitleText.size() == 30);
const std::string kTitle(kTitleText);

// Up to the data-kind answer; the empty line after the lake answer is a lone CR.
const std::string kDialogue = kLakeMenu + "\r" + kKindMenu;

// The progress line twice: the first, right after the answer, gets a lone CR
// and hides its blank; the second overwrites it, its blank in column 1.
std::string progress_twice(const std::string& word, bool first_after_answer) {
  const std::string text = "Now extracting " + word + " Data        \r";
  return (first_after_answer ? "\r" : " ") + text + " " + text;
}
const std::string kLocationProgress = progress_twice("Location  ", true);
const std::string kBathymetryProgress = progress_twice("Bathymetry", true);
const std::string kBothProgress = progress_twice("Location  ", true) + progress_twice("Bathymetry", false);
// The empty message line writes its blank over column 1 of the progress line.
const std::string kAfterProgress = " " + kFinished;

const std::string kTitleLine = "Data for " + kTitle + "\r\n";
const std::string kStatistics =
    " Mean Bathymetry (meters) =   45.50    Standard Dev. of Bathymetry =   12.35\r\n"
    " Minimum Bathymetry (m)   =    0.13    Maximum Bathymetry (m)   = 1234.50\r\n";
const std::string kSectionEnd = "\r\n\r\n";

std::string location_heading(const std::string& count) {
  return "The following location data is for " + kTitle + "\r\nThere are " + count + " gridpoints.\r\nGPNum   Lat   Lon\r\n";
}
std::string bathymetry_heading(const std::string& count) {
  return "The following bathymetry data is for " + kTitle + "\r\nThere are " + count +
         " gridpoints.\r\nGPNum  Bth(meters)\r\n";
}
std::string both_heading(const std::string& count) {
  return "The following location and bathymetry data is for " + kTitle + "\r\nThere are " + count +
         " gridpoints.\r\nGPNum   Lat   Lon  Bth(meters)\r\n";
}


bool reports(const RunResult& r, lake::ErrorKind kind) {
  return without_line_ends(r.err).find(std::string(lake::message_of(kind))) != std::string::npos;
}
long reported_record(const RunResult& r) {
  const std::string s = without_line_ends(r.err);
  const std::size_t at = s.find("RECORD=");
  return at == std::string::npos ? -1 : std::strtol(s.c_str() + at + 7, nullptr, 10);
}

// Positions used below, on a sub-image of 40 columns whose start row is 258
// and start column 320: pixel 1 is image row 258, column 321; pixel 2 row 258,
// column 322; pixel 41 row 259, column 321; pixel 85 row 260, column 325.
// Grid 2 (SUP): full-image column 5711 - column and row 11149 + row, over the
// grid scale 6371.2001953125 / 1.7999999523 = 3539.5557578...; so pixel 1 is
// at x = 5390 / 3539.5557578 = 1.5227869 rad, longitude 87.249435 W, and at
// y = 11407 / 3539.5557578 - 4.141592 = -0.9188614, latitude
// (atan(exp(0.9188614)) - pi/4) / (pi/360) = 46.499050 N.
const std::int16_t kPixels[4] = {1, 2, 41, 85};
// Latitude and longitude as F6.2 prints them (two fields, 12 characters).
const char* const kSupPlaces[4] = {" 46.50 87.25",   // 46.499050, 87.249435
                                   " 46.50 87.23",   // 46.499050, 87.233253
                                   " 46.49 87.25",   // 46.487907, 87.249435
                                   " 46.48 87.18"};  // 46.476761, 87.184692
// Grid 3 (MIC, HUR): column offset 5440, row offset 11386.
const char* const kMicPlaces[4] = {" 43.79 82.86",   // 43.794022, 82.862686
                                   " 43.79 82.85",   // 43.794022, 82.846497
                                   " 43.78 82.86",   // 43.782337, 82.862686
                                   " 43.77 82.80"};  // 43.770649, 82.797935

// Record length 256, four gridpoints: every table in records 2 and 4.
lakefile::LakeBase small_base() {
  lakefile::LakeBase b = lakefile::make_lakebase({.points = 4,
                                                  .record_length = 256,
                                                  .frame = {3, 40, 258, 320, 260, 360},
                                                  .title = kTitle,
                                                  .bathymetry = {45.5f, 12.345f, 0.125f, 1234.5f, 1.0f, 0.0f},
                                                  .days = 0});
  b.pixel_index = {1, 2, 41, 85};
  b.depths = {123, 0, -5, -10000};
  return b;
}

const std::string kSmallHeader =
    " Record Length=   256   DataPoints   =     4\r\n"
    " Image Rows   =     3   Image Columns=    40\r\n"
    " Orbitframe Start Row  = 258   Orbitframe Start Column= 320\r\n"
    " Orbitframe End Row    = 260   Orbitframe End Column= 360\r\n";
const std::string kSmallScratch =
    "    1 46.50 87.25\r\n"
    "    2 46.50 87.23\r\n"
    "    3 46.49 87.25\r\n"
    "    4 46.48 87.18\r\n";

TEST(GridpointTables, EachDataKindWritesItsSection) {
  struct Case {
    const char* name;
    std::string kinds;
    std::string extract;
    std::string screen;
  };
  const Case cases[] = {
      {"none", "", kTitleLine, kDialogue + "\r" + kFinished},
      {"locations", "1",
       kTitleLine + kSmallHeader + location_heading("    4") + kSmallScratch + kSectionEnd,
       kDialogue + kLocationProgress + kAfterProgress},
      // The depth -10000 does not fit I5.
      {"bathymetry", "2",
       kTitleLine + kSmallHeader + kStatistics + bathymetry_heading("    4") +
           "    1  123\r\n"
           "    2    0\r\n"
           "    3   -5\r\n"
           "    4*****\r\n" +
           kSectionEnd,
       kDialogue + kBathymetryProgress + kAfterProgress},
      {"both", "1,2",
       kTitleLine + kSmallHeader + kStatistics + both_heading("    4") +
           "    1 46.50 87.25  123\r\n"
           "    2 46.50 87.23    0\r\n"
           "    3 46.49 87.25   -5\r\n"
           "    4 46.48 87.18*****\r\n" +
           kSectionEnd,
       kDialogue + kBothProgress + kAfterProgress},
      {"both in the other order", "2,1",
       kTitleLine + kSmallHeader + kStatistics + both_heading("    4") +
           "    1 46.50 87.25  123\r\n"
           "    2 46.50 87.23    0\r\n"
           "    3 46.49 87.25   -5\r\n"
           "    4 46.48 87.18*****\r\n" +
           kSectionEnd,
       kDialogue + kBothProgress + kAfterProgress},
  };
  const std::string base = lakefile::build_lakebase(small_base());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), base);
    const RunResult r = gridpull(dir, "1\n" + c.kinds + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), c.extract);
    EXPECT_EQ(r.out, c.screen);
    // No scratch file after a normal end.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"DATAOUT.SUP", "LAKEBASE.SUP"}));
  }
}

TEST(GridpointTables, NoGridpointsGiveTheHeadingsAlone) {
  lakefile::LakeBase b = small_base();
  b.point_count = 0;
  const std::string header0 =
      " Record Length=   256   DataPoints   =     0\r\n"
      " Image Rows   =     3   Image Columns=    40\r\n"
      " Orbitframe Start Row  = 258   Orbitframe Start Column= 320\r\n"
      " Orbitframe End Row    = 260   Orbitframe End Column= 360\r\n";
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
  const RunResult r = gridpull(dir, "1\n1,2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDialogue + kBothProgress + kAfterProgress);
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), kTitleLine + header0 + kStatistics + both_heading("    0") + kSectionEnd);
  EXPECT_FALSE(file_exists(dir.file("SCRATCH.TMP")));
}

TEST(GridpointTables, TheSameBaseAsMichiganUsesAnotherGrid) {
  const std::string base = lakefile::build_lakebase(small_base());
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), base);
  write_file(dir.file("LAKEBASE.MIC"), base);
  ASSERT_EQ(gridpull(dir, "1\n1\n").status, 0);
  const RunResult r = gridpull(dir, "2\n1\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDialogue + kLocationProgress + kAfterProgress);
  std::string mic_rows;
  for (int i = 0; i < 4; ++i) mic_rows += "    " + std::to_string(i + 1) + kMicPlaces[i] + "\r\n";
  EXPECT_EQ(read_file(dir.file("DATAOUT.MIC")),
            kTitleLine + kSmallHeader + location_heading("    4") + mic_rows + kSectionEnd);
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")),
            kTitleLine + kSmallHeader + location_heading("    4") + kSmallScratch + kSectionEnd);
}

// For long files: the first line that differs, not a dump of both.
void expect_same_bytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const std::size_t line = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
  ADD_FAILURE() << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte " << at
                << "\n  actual: " << actual.substr(line, 40) << "\nexpected: " << expected.substr(line, 40);
}

// ---- tables across two records ----------------------------------------------

std::string i5(long v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5ld", v);
  return buf;
}

std::int16_t big_depth(int i) { return static_cast<std::int16_t>(7 * i - 4000); }

// Pixel indices cycle through kPixels; depths run 7i - 4000, all different.
lakefile::LakeBase two_record_base(std::int16_t record_length, std::int16_t points) {
  lakefile::LakeBase b = small_base();
  b.record_length = record_length;
  b.point_count = points;
  b.image_rows = 33;
  b.end_row = 290;
  b.pixel_index.clear();
  b.depths.clear();
  for (int i = 1; i <= points; ++i) {
    b.pixel_index.push_back(kPixels[(i - 1) % 4]);
    b.depths.push_back(big_depth(i));
  }
  return b;
}

std::string two_record_rows(int points) {
  std::string rows;
  for (int g = 1; g <= points; ++g) rows += i5(g) + kSupPlaces[(g - 1) % 4] + i5(big_depth(g)) + "\r\n";
  return rows;
}

std::string two_record_header(const std::string& record_length_i6, const std::string& points_i6) {
  return " Record Length=" + record_length_i6 + "   DataPoints   =" + points_i6 +
         "\r\n"
         " Image Rows   =    33   Image Columns=    40\r\n"
         " Orbitframe Start Row  = 258   Orbitframe Start Column= 320\r\n"
         " Orbitframe End Row    = 290   Orbitframe End Column= 360\r\n";
}

TEST(GridpointTables, TablesRunOnIntoTheNextRecord) {
  // 1348: pixel indices 1-674 in record 2, 675-1300 in record 3; depths 1-650
  // from byte 48 of record 4, 651-1300 in record 5.
  // 2648: both tables lie wholly in records 2 and 4; 3 and 5 are read anyway.
  for (const std::int16_t length : {1348, 2648}) {
    SCOPED_TRACE(length);
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(two_record_base(length, 1300)));
    const RunResult r = gridpull(dir, "1\n1,2\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kDialogue + kBothProgress + kAfterProgress);
    const std::string expected = kTitleLine + two_record_header("  " + std::to_string(length), "  1300") +
                                 kStatistics + both_heading(" 1300") + two_record_rows(1300) + kSectionEnd;
    expect_same_bytes(read_file(dir.file("DATAOUT.SUP")), expected);
    EXPECT_FALSE(file_exists(dir.file("SCRATCH.TMP")));
  }
}

TEST(GridpointTables, AnEntryStraddlesTwoRecordsWhenTheLengthIsOdd) {
  // R = 257: pixel entry 129 has its low byte at the end of record 2 and its
  // high byte at the start of record 3; with R - 48 = 209, depth entry 105
  // straddles records 4 and 5 in the same way.
  lakefile::LakeBase b = two_record_base(257, 130);
  b.pixel_index[128] = 0x0102;  // 258: image row 264, column 338
  b.depths[104] = 0x0203;       // 515
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
  const RunResult r = gridpull(dir, "1\n1,2\n");
  EXPECT_EQ(r.status, 0);
  std::string rows;
  for (int g = 1; g <= 130; ++g) {
    const char* place = g == 129 ? " 46.43 86.97" : kSupPlaces[(g - 1) % 4];  // 46.432152, 86.974258
    rows += i5(g) + place + i5(g == 105 ? 515 : big_depth(g)) + "\r\n";
  }
  expect_same_bytes(read_file(dir.file("DATAOUT.SUP")), kTitleLine + two_record_header("   257", "   130") +
                                                          kStatistics + both_heading("  130") + rows + kSectionEnd);
}

lakefile::LakeBase too_many_points() {
  lakefile::LakeBase b = small_base();
  b.point_count = 13001;
  return b;
}

TEST(GridpointTables, MissingRecordThreeOrFiveIsTheEndOfFile) {
  struct Case {
    const char* name;
    lakefile::LakeBase base;
    std::size_t records;
    std::string kinds;
    std::string screen;
    long last_record_found;
    std::string scratch;  // what SCRATCH.TMP holds afterwards; "-": none
  };
  const Case cases[] = {
      // No byte of record 3 is needed with R = 2648, but it is read.
      {"record 3", two_record_base(2648, 1300), 2, "1", kDialogue + kLocationProgress, 2, "-"},
      {"record 5", small_base(), 4, "1,2", kDialogue + kBothProgress, 4, kSmallScratch},
      // Record 1 is the last one read before record 4.
      {"record 4", small_base(), 3, "2", kDialogue + kBathymetryProgress, 1, "-"},
      // The record is found (or not) before any byte goes into the buffer.
      {"record 3 with too many points", too_many_points(), 2, "1", kDialogue + kLocationProgress, 2, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lakefile::LakeBase b = c.base;
    b.records = c.records;
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
    const RunResult r = gridpull(dir, "1\n" + c.kinds + "\n");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, c.screen);
    EXPECT_TRUE(reports(r, lake::ErrorKind::EndOfFile)) << r.err;
    EXPECT_NE(without_line_ends(r.err).find("FILE=LAKEBASE.SUP"), std::string::npos) << r.err;
    EXPECT_NE(without_line_ends(r.err).find("UNIT=11"), std::string::npos) << r.err;
    EXPECT_EQ(reported_record(r), c.last_record_found) << r.err;
    EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), kTitleLine);
    if (c.scratch == "-") {
      EXPECT_FALSE(file_exists(dir.file("SCRATCH.TMP")));
    } else {
      EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), c.scratch);
    }
  }
}

// ---- limits -----------------------------------------------------------------

TEST(GridpointLimits, ThirteenThousandPointsFillTheBuffer) {
  // R = 256: entries 1-128 come from record 2, 129-256 from record 3; the
  // rest of the table lies beyond record 3 and reads as blanks, 8224 (pixel
  // 8224: image row 463, column 344, at 44.166756 N, 86.877129 W). Depths
  // 1-104 from record 4, 105-232 from record 5, then 8224.
  lakefile::LakeBase b = small_base();
  b.point_count = 13000;
  b.pixel_index.clear();
  b.depths.clear();
  for (int i = 1; i <= 256; ++i) b.pixel_index.push_back(kPixels[(i - 1) % 4]);
  for (int i = 1; i <= 232; ++i) b.depths.push_back(big_depth(i));
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
  const RunResult r = gridpull(dir, "1\n1,2\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string expected = kTitleLine +
                         " Record Length=   256   DataPoints   = 13000\r\n"
                         " Image Rows   =     3   Image Columns=    40\r\n"
                         " Orbitframe Start Row  = 258   Orbitframe Start Column= 320\r\n"
                         " Orbitframe End Row    = 260   Orbitframe End Column= 360\r\n" +
                         kStatistics + both_heading("13000");
  for (int g = 1; g <= 13000; ++g) {
    expected += i5(g) + (g <= 256 ? kSupPlaces[(g - 1) % 4] : " 44.17 86.88") + i5(g <= 232 ? big_depth(g) : 8224) +
                "\r\n";
  }
  expected += kSectionEnd;
  expect_same_bytes(read_file(dir.file("DATAOUT.SUP")), expected);
  EXPECT_FALSE(file_exists(dir.file("SCRATCH.TMP")));
}

TEST(GridpointLimits, MorePointsThanTheBufferHoldsIsTheSubscriptFault) {
  // 2N = 26002: the read of record 3 (locations) or 5 (bathymetry) reaches
  // byte 26001 of the buffer.
  struct Case {
    const char* name;
    std::string kinds;
    std::string screen;
  };
  const Case cases[] = {
      {"locations", "1", kDialogue + kLocationProgress},
      {"bathymetry", "2", kDialogue + kBathymetryProgress},
  };
  const std::string base = lakefile::build_lakebase(too_many_points());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), base);
    const RunResult r = gridpull(dir, "1\n" + c.kinds + "\n");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, c.screen);
    EXPECT_TRUE(reports(r, lake::ErrorKind::Subscript)) << r.err;
    EXPECT_EQ(without_line_ends(r.err).find("FILE="), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("GRIDPULL"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), kTitleLine);
    EXPECT_FALSE(file_exists(dir.file("SCRATCH.TMP")));
  }
}

TEST(GridpointLimits, MorePointsThanTheBufferHoldsOnlyShowsInTheTemperatureHeading) {
  lakefile::LakeBase b = too_many_points();
  b.records = 0;
  for (int d = 0; d < 31; ++d) {
    lakefile::DailyImage day;
    day.head = {5.0f, 1.0f, 4.0f, 6.0f, 10.0f, 0.0f};
    day.codes = {0, 60};
    b.days.push_back(day);
  }
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
  const RunResult r = gridpull(dir, "1\n3\n1\n1\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string heading = "The following water temp data (deg C) is for " + kTitle +
                              "\r\nThere are 13001 gridpoints.   -99 indicates ice covered.\r\n";
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")).substr(0, kTitleLine.size() + 2 * heading.size()),
            kTitleLine + heading + heading);
  EXPECT_FALSE(file_exists(dir.file("SCRATCH.TMP")));
}

TEST(GridpointLimits, ImageColumnsZeroIsTheIntegerDivisionFault) {
  lakefile::LakeBase b = small_base();
  b.image_columns = 0;
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
  const RunResult r = gridpull(dir, "1\n1\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, kDialogue + kLocationProgress);
  EXPECT_TRUE(reports(r, lake::ErrorKind::IntDivZero)) << r.err;
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), kTitleLine);
  // Made before the first gridpoint, left on disk as it was.
  EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), "");
}

TEST(GridpointLimits, AnUnprintableLongitudeFailsTheReadBack) {
  // Image column 12001 in grid 2: x = (5711 - 12001) / 3539.5557578, the
  // longitude -101.817993 (east), too wide for F6.2. The start column 12000
  // does not fit I4 either.
  lakefile::LakeBase b = small_base();
  b.point_count = 1;
  b.image_rows = 1;
  b.start_column = 12000;
  b.end_row = 258;
  b.end_column = 9999;
  b.pixel_index = {1};
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
  const RunResult r = gridpull(dir, "1\n1\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, kDialogue + kLocationProgress);
  EXPECT_TRUE(reports(r, lake::ErrorKind::BadField)) << r.err;
  EXPECT_NE(without_line_ends(r.err).find("FILE=SCRATCH.TMP"), std::string::npos) << r.err;
  EXPECT_NE(without_line_ends(r.err).find("UNIT=25"), std::string::npos) << r.err;
  EXPECT_EQ(reported_record(r), 1) << r.err;
  EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), "    1 46.50******\r\n");
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), kTitleLine +
                                                    " Record Length=   256   DataPoints   =     1\r\n"
                                                    " Image Rows   =     1   Image Columns=    40\r\n"
                                                    " Orbitframe Start Row  = 258   Orbitframe Start Column=****\r\n"
                                                    " Orbitframe End Row    = 258   Orbitframe End Column=9999\r\n" +
                                                    location_heading("    1"));
}

// ---- the scratch file ---------------------------------------------------------

TEST(ScratchFile, AnOldOneIsReplacedByTheLocationsStepOnly) {
  const std::string old_scratch = "    1 11.11 22.22\r\n    2 33.33 44.44\r\n    3 55.55 66.66\r\n";
  const std::string base = lakefile::build_lakebase(small_base());
  {
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), base);
    write_file(dir.file("SCRATCH.TMP"), old_scratch + old_scratch);
    const RunResult r = gridpull(dir, "1\n1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")),
              kTitleLine + kSmallHeader + location_heading("    4") + kSmallScratch + kSectionEnd);
    EXPECT_FALSE(file_exists(dir.file("SCRATCH.TMP")));
  }
  for (const std::string kinds : {"2", ""}) {
    SCOPED_TRACE(kinds);
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), base);
    write_file(dir.file("SCRATCH.TMP"), old_scratch);
    EXPECT_EQ(gridpull(dir, "1\n" + kinds + "\n").status, 0);
    EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), old_scratch);
  }
}

}  // namespace
