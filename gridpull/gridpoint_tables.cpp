// The gridpoint section of the extract file: header block, bathymetry
// statistics, the location and/or bathymetry table, read back from the
// scratch file, which is deleted after it.
#include <string_view>

#include "common/io.h"
#include "gridpull/row_editor.h"
#include "gridpull/run_state.h"

namespace gridpull {
namespace {

const lake::Layout kHeaderBlock(
    "' Record Length=', I6, 3X, 'DataPoints   =', I6, /, "
    "' Image Rows   =', I6, 3X, 'Image Columns=', I6, /, "
    "' Orbitframe Start Row  =', I4, 3X, 'Orbitframe Start Column=', I4, /, "
    "' Orbitframe End Row    =', I4, 3X, 'Orbitframe End Column=', I4");
const lake::Layout kBathymetryStatistics(
    "' Mean Bathymetry (meters) = ', F7.2, 3X, ' Standard Dev. of Bathymetry = ', F7.2, /, "
    "' Minimum Bathymetry (m)   = ', F7.2, 3X, ' Maximum Bathymetry (m)   = ', F7.2");

const lake::Layout kLocationHeading(
    "'The following location data is for ', A30, /, 'There are ', I5, ' gridpoints.', /, "
    "'GPNum   Lat   Lon'");
const lake::Layout kBathymetryHeading(
    "'The following bathymetry data is for ', A30, /, 'There are ', I5, ' gridpoints.', /, "
    "'GPNum  Bth(meters)'");
const lake::Layout kBothHeading(
    "'The following location and bathymetry data is for ', A30, /, 'There are ', I5, ' gridpoints.', /, "
    "'GPNum   Lat   Lon  Bth(meters)'");

// The rows follow kLocationRowLayout "I5, 2F6.2", kBathymetryRowLayout "I5, I5"
// and kBothRowLayout "I5, 2F6.2, I5" through the row editor, and the scratch
// lines are read back with kScratchLineLayout "I5, 2F6.2".
const lake::Layout kSectionEnd("/");

}  // namespace

void gridpoint_tables(RunState& s) {
  const BaseHeader& h = s.header;
  const bool section = s.locations || s.bathymetry;
  const std::string_view title(h.title.data(), h.title.size());

  if (section) {
    lake::write(kExtractUnit, kHeaderBlock,
                {h.record_length, h.point_count, h.image_rows, h.image_columns, h.start_row, h.start_column,
                 h.end_row, h.end_column});
  }
  if (s.bathymetry) {
    lake::write(kExtractUnit, kBathymetryStatistics,
                {s.bathy_mean, s.bathy_std_dev, s.bathy_minimum, s.bathy_maximum});
  }

  const std::int32_t points = h.point_count;
  std::int32_t number = 0;  // read back and set aside: the row prints g
  float latitude = 0;
  float longitude = 0;
  if (s.locations && s.bathymetry) {
    lake::write(kExtractUnit, kBothHeading, {title, h.point_count});
    lake::LineWriter out(kExtractUnit);
    for (std::int32_t g = 1; g <= points; ++g) {
      read_scratch_line(kScratchUnit, number, latitude, longitude);
      const std::int16_t depth = s.value_table(g, 1);
      char* line = out.begin_line(kGridpointRowRoom);
      out.end_line(edit_both_row(line, g, latitude, longitude, depth));
    }
  } else if (s.locations) {
    lake::write(kExtractUnit, kLocationHeading, {title, h.point_count});
    lake::LineWriter out(kExtractUnit);
    for (std::int32_t g = 1; g <= points; ++g) {
      read_scratch_line(kScratchUnit, number, latitude, longitude);
      char* line = out.begin_line(kGridpointRowRoom);
      out.end_line(edit_location_row(line, g, latitude, longitude));
    }
  } else if (s.bathymetry) {
    lake::write(kExtractUnit, kBathymetryHeading, {title, h.point_count});
    lake::LineWriter out(kExtractUnit);
    for (std::int32_t g = 1; g <= points; ++g) {
      const std::int16_t depth = s.value_table(g, 1);
      char* line = out.begin_line(kGridpointRowRoom);
      out.end_line(edit_bathymetry_row(line, g, depth));
    }
  }

  if (section) {
    lake::write(kExtractUnit, kSectionEnd);
  }
  if (s.locations) {
    lake::close_unit(kScratchUnit, lake::Disposition::Delete);
  }
  if (!s.water_temperature && !s.ice_cover) {
    lake::message(lake::kConsole, {});
  }
}

}  // namespace gridpull
