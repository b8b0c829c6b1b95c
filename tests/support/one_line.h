// A line sink that keeps the last line the walk gave it, and counts lines.
#pragma once

#include <string>
#include <string_view>

#include "common/layout_walk.h"

namespace testing_support {

class OneLine : public lake::LineSink {
 public:
  void line(std::string_view chars, bool) override {
    text = std::string(chars);
    ++count;
  }
  std::string text;
  int count = 0;
};

}  // namespace testing_support
