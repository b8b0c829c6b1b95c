/*
 * Edits the same values by two routes, the layout walk and the row plan, so that tests can hold
 * one against the other. walked returns the walk's line; planned returns the plan's row after
 * repeating the edit through typed_edit and expecting an equal result. expect_fatal_as_walk puts
 * each route through run_in_process, where a fatal end comes back as a status and a report to
 * compare.
 */
#include "support/walk_and_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "common/layout_walk.h"
#include "support/in_process.h"
#include "support/one_line.h"
#include "support/run_binary.h"

namespace testing_support {
namespace {

using lake::RowValue;

// The row as the plan's typed edit makes it, a label and the rest given as
// the type they share (as the programs give them), or as RowValue.
template <class V>
std::string typed_edit(const lake::RowPlan& plan, const std::vector<RowValue>& values, std::source_location here) {
  // planned chooses V by the kind the values share, so each branch below reads them with the
  // accessor for that kind.
  std::vector<V> rest;
  for (std::size_t k = 1; k < values.size(); ++k) {
    const RowValue& v = values[k];
    if constexpr (std::is_same_v<V, lake::Hundredths>) {
      rest.push_back(lake::Hundredths{static_cast<std::int16_t>(v.integer())});
    } else if constexpr (std::is_same_v<V, std::int16_t>) {
      rest.push_back(static_cast<std::int16_t>(v.integer()));
    } else if constexpr (std::is_same_v<V, float>) {
      rest.push_back(v.real());
    } else {
      rest.push_back(v);
    }
  }
  // A byte the edit skips inside the row stays '#', where a blank could pass for correct output.
  std::vector<char> room(plan.room_size(), '#');
  // Counts from the value after the label: at(0) is values[1].
  const auto at = [&rest](std::size_t k) { return rest[k]; };
  const RowValue& first = values[0];
  // An Int32 label goes in as a plain integer and other kinds as a RowValue, so the label's kind
  // decides which form of edit is exercised.
  const std::size_t length = first.kind() == RowValue::Kind::Int32
                                 ? plan.edit(room, first.integer(), rest.size(), at, here)
                                 : plan.edit(room, first, rest.size(), at, here);
  std::string row(room.data(), length);
  // Eleven after the label, so twelve values in all; the integral_constant carries the count in
  // its type, unlike rest.size() above.
  if (rest.size() == 11) {
    // A whole day group, its width fixed at compile time as GRIDPULL gives it.
    std::vector<char> fixed(plan.room_size(), '#');
    const std::size_t n = plan.edit(fixed, first, std::integral_constant<std::size_t, 11>{}, at, here);
    EXPECT_EQ(std::string(fixed.data(), n), row);
  }
  return row;
}

}  // namespace

std::string walked(const lake::Layout& layout, const std::vector<RowValue>& values, std::source_location here) {
  std::vector<lake::Value> line;
  for (const RowValue& v : values) line.push_back(v.value());
  OneLine sink;
  lake::walk_write(layout, line, sink, here);
  // The sink keeps only the last line, so without the count an extra line would go unnoticed.
  EXPECT_EQ(sink.count, 1);
  return sink.text;
}

std::string planned(const lake::RowPlan& plan, const std::vector<RowValue>& values, std::source_location here) {
  std::vector<char> room(plan.room_size(), '#');
  std::string row(room.data(), plan.edit(room, values, here));
  if (!values.empty()) {
    bool same = true;
    // The label's kind does not matter, so comparison starts with the third value against the
    // second. Int32, Real32, Real32 gives same and the float edit; Int32, Real32, Int16 does not
    // and stays with RowValue.
    for (std::size_t k = 2; k < values.size(); ++k) same = same && values[k].kind() == values[1].kind();
    std::string typed = typed_edit<RowValue>(plan, values, here);
    // With a single value the loop never runs and same stays true, so the size check is what keeps
    // values[1] in range.
    if (same && values.size() > 1) {
      switch (values[1].kind()) {
        case RowValue::Kind::Hundredths: typed = typed_edit<lake::Hundredths>(plan, values, here); break;
        case RowValue::Kind::Int16: typed = typed_edit<std::int16_t>(plan, values, here); break;
        case RowValue::Kind::Real32: typed = typed_edit<float>(plan, values, here); break;
        // No separate typed edit here: the RowValue result made above is the one compared.
        case RowValue::Kind::Int32: break;
      }
    }
    EXPECT_EQ(typed, row);
  }
  return row;
}

void expect_fatal_as_walk(const Planned& p, const std::vector<RowValue>& values, std::string_view message,
                          std::source_location caller) {
  // Failures below would otherwise show only this function's lines; the trace adds the caller's.
  const ::testing::ScopedTrace trace(caller.file_name(), static_cast<int>(caller.line()), "");
  // Both name this one place, so their reports can be the same.
  const std::source_location here = std::source_location::current();
  ScratchDir dir;
  const auto walk = run_in_process(dir, [&] { walked(p.layout, values, here); });
  const auto plan = run_in_process(dir, [&] { planned(p.plan, values, here); });
  EXPECT_EQ(walk.status, 4);
  EXPECT_EQ(plan.status, walk.status);
  EXPECT_EQ(plan.err, walk.err);
  // The plan's report was just compared with the walk's, so searching one of them is enough.
  EXPECT_NE(walk.err.find(message), std::string::npos) << walk.err;
}

}  // namespace testing_support
