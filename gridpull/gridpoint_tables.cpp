// The gridpoint section of the extract file: header block, bathymetry
// statistics, the location and/or bathymetry table, read back from the
// scratch file, which is deleted after it.
#include <array>
#include <string_view>

#include "common/layout_io.h"
#include "common/row_plan.h"
#include "common/text_file.h"
#include "gridpull/layouts.h"
#include "gridpull/run_state.h"

namespace gridpull {
namespace {

const lake::Layout kHeaderBlock(layouts::kHeaderBlock);
const lake::Layout kBathymetryStatistics(layouts::kBathymetryStatistics);

const lake::Layout kLocationHeading(layouts::kLocationHeading);
const lake::Layout kBathymetryHeading(layouts::kBathymetryHeading);
const lake::Layout kBothHeading(layouts::kBothHeading);
// The table rows, one per gridpoint, through plans of their layouts.
const lake::RowPlan kLocationRow(layouts::kLocationRow);
const lake::RowPlan kBathymetryRow(layouts::kBathymetryRow);
const lake::RowPlan kBothRow(layouts::kBothRow);
const lake::Layout kSectionEnd(layouts::kSectionEnd);
// The scratch file's lines as locations.cpp wrote them.
const lake::Layout kScratchLine(layouts::kScratchLine);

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
    for (std::int32_t g = 1; g <= points; ++g) {
      lake::read(kScratchUnit, kScratchLine, {number, latitude, longitude});
      const std::int16_t depth = s.value_table(g, 1);
      lake::write(kExtractUnit, kBothRow, {g, latitude, longitude, depth});
    }
  } else if (s.locations) {
    lake::write(kExtractUnit, kLocationHeading, {title, h.point_count});
    for (std::int32_t g = 1; g <= points; ++g) {
      lake::read(kScratchUnit, kScratchLine, {number, latitude, longitude});
      const std::array<float, 2> location{latitude, longitude};
      lake::write(kExtractUnit, kLocationRow, g, location.size(), [&location](std::size_t k) { return location[k]; });
    }
  } else if (s.bathymetry) {
    lake::write(kExtractUnit, kBathymetryHeading, {title, h.point_count});
    for (std::int32_t g = 1; g <= points; ++g) {
      const std::int16_t depth = s.value_table(g, 1);
      lake::write(kExtractUnit, kBathymetryRow, {g, depth});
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
