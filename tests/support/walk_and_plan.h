// The layout walk and a row plan given the same layout and values: the rows
// they make, and the fatal end of a value neither can edit, side by side.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "common/layout.h"
#include "common/row_plan.h"

namespace testing_support {

// A layout and its plan, made once as the programs make theirs.
struct Planned {
  explicit Planned(std::string_view notation) : layout(notation), plan(layout) {}
  lake::Layout layout;
  lake::RowPlan plan;
};

// The one line the walk writes for the values.
std::string walked(const lake::Layout& layout, const std::vector<lake::RowValue>& values,
                   std::source_location here = std::source_location::current());

// The row as the plan edits it; the room's bytes past the row (a plan may
// write up to a slot there) are not compared.
// The typed edits, with the values after the first, must give the same row.
std::string planned(const lake::RowPlan& plan, const std::vector<lake::RowValue>& values,
                    std::source_location here = std::source_location::current());

// The values end the run fatally: the plan's report is the walk's, word for
// word, and holds `message`.
void expect_fatal_as_walk(const Planned& p, const std::vector<lake::RowValue>& values, std::string_view message,
                          std::source_location caller = std::source_location::current());

}  // namespace testing_support
