// The modes of a text unit: every change between two of them, allowed or
// refused as the unit table draws them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/units.h"

namespace {

using lake::detail::mode_change_allowed;
using lake::detail::TextMode;

// One ordered pair of modes and the verdict expected for it. The name becomes the suffix of the
// test's name, so it must be unique and hold only characters gtest accepts there.
struct ModeChange {
  const char* name;
  TextMode from;
  TextMode to;
  bool allowed;
};

// gtest finds this overload through the argument's namespace and prints the name in its messages
// instead of the raw bytes.
void PrintTo(const ModeChange& c, std::ostream* os) { *os << c.name; }

class TextModeChange : public ::testing::TestWithParam<ModeChange> {};

TEST_P(TextModeChange, IsAllowedOnlyAsDrawn) {
  const ModeChange& c = GetParam();
  EXPECT_EQ(mode_change_allowed(c.from, c.to), c.allowed);
}

// Opened, Write and Read give 3 x 3 = 9 ordered pairs, each with its row. Read to Read is the one
// allowed change that keeps the mode; nothing leads back to Opened.
INSTANTIATE_TEST_SUITE_P(
    Units, TextModeChange,
    ::testing::Values(ModeChange{"OpenedToWrite", TextMode::Opened, TextMode::Write, true},
                      ModeChange{"OpenedToRead", TextMode::Opened, TextMode::Read, true},
                      ModeChange{"WriteToRead", TextMode::Write, TextMode::Read, true},
                      ModeChange{"ReadToWrite", TextMode::Read, TextMode::Write, true},
                      ModeChange{"ReadToRead", TextMode::Read, TextMode::Read, true},
                      ModeChange{"WriteToWrite", TextMode::Write, TextMode::Write, false},
                      ModeChange{"OpenedToOpened", TextMode::Opened, TextMode::Opened, false},
                      ModeChange{"WriteToOpened", TextMode::Write, TextMode::Opened, false},
                      ModeChange{"ReadToOpened", TextMode::Read, TextMode::Opened, false}),
    [](const ::testing::TestParamInfo<ModeChange>& param) { return std::string(param.param.name); });

}  // namespace
