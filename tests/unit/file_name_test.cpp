// The 12-character file names built from a base and a lake code.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/file_name.h"

namespace {

struct NameCase {
  const char* base;
  std::array<char, 3> code;
  const char* name;  // 12 characters
};

// "LAKEBASE." has nine characters and the code fills it to twelve; "DATAOUT." has eight, so one
// blank is added after the code. Blanks inside the code keep their place and lower case stays as
// it is.
TEST(FileName, BaseThenTheThreeCodeCharactersThenBlanks) {
  const NameCase cases[] = {
      {"LAKEBASE.", {'S', 'U', 'P'}, "LAKEBASE.SUP"}, {"DATAOUT.", {'M', 'I', 'C'}, "DATAOUT.MIC "},
      {"CLIMATOL.", {' ', ' ', ' '}, "CLIMATOL.   "}, {"ASC_PROF.", {'X', 'Y', ' '}, "ASC_PROF.XY "},
      {"DATAOUT.", {' ', 'S', 'U'}, "DATAOUT. SU "}, {"DATAOUT.", {'s', 'u', 'p'}, "DATAOUT.sup "},
  };
  for (const NameCase& c : cases) {
    // The array has no terminating null, so the string needs the size as well.
    const std::array<char, 12> name = lake::name_with_code(c.base, c.code);
    EXPECT_EQ(std::string(name.data(), name.size()), c.name) << c.base;
  }
}

TEST(FileName, TheOpenedNameOfABlankCodeIsTheBaseAlone) {
  const std::array<char, 12> name = lake::name_with_code("DATAOUT.", {' ', ' ', ' '});
  // All four trailing blanks go, three from the code and one from the padding.
  EXPECT_EQ(lake::file_name_of(std::string_view(name.data(), name.size())), "DATAOUT.");
}

}  // namespace
