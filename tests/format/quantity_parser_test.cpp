#include "shared/format/quantity_parser.hpp"

#include <gtest/gtest.h>

namespace {

struct Accepted {
  const char* text;
  double value;
};

TEST(QuantityParser, AcceptsWholeNumbersFractionsAndMixedForms) {
  const Accepted cases[] = {
      {"1 1/2", 1.5},    {"1-1/2", 1.5},     {"2 1/4", 2.25},  {"3/4", 0.75},  {"  1/2  ", 0.5},
      {".5", 0.5},       {"2", 2},           {"1.5", 1.5},     {"1/2.5", 0.4}, {"1.5 1/2", 2},
      {"123456", 12345}, {"1.23456", 1.234}, {".1234", 0.123}, {"1.2.3", 0},   {".", 0},
      {"1 /4", 1},       {"3.", 3},          {"0", 0},
  };
  for (const Accepted& c : cases) {
    bool error = true;
    double value = ParseQuantity(c.text, error);
    EXPECT_FALSE(error) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(value, c.value) << "'" << c.text << "'";
  }
}

// The quotient rounded once to double, to the last bit, on every machine:
// the x87 unit of 32-bit x86, rounding first to its 64-bit registers, gives
// the neighbour of each of these.
TEST(QuantityParser, GivesTheNearestDoubleOfEveryFraction) {
  const Accepted cases[] = {
      {"1/2731", 0x1.7ff4005ffd001p-12},
      {"1/4623", 0x1.c5a26a6e6b189p-13},
      {"1/6147", 0x1.552aafff556abp-13},
  };
  for (const Accepted& c : cases) {
    bool error = true;
    EXPECT_EQ(ParseQuantity(c.text, error), c.value) << "'" << c.text << "'";
  }
}

// Whether keeping five characters of a number changed its value: what the
// check of a conversion lists.
TEST(QuantityParser, TellsWhenKeepingFiveCharactersChangesANumber) {
  const struct {
    const char* text;
    bool value_cut;
  } cases[] = {
      {"12345", false},   {"123456", true},  {"1.23456", true},  {"1.50000", false},
      {"12345.0", false}, {"12345.5", true}, {"1/123456", true}, {"123456/2", true},
      {".1234", true},    {".1230", false},  {"1 1/2", false},   {".12", false},
  };
  for (const auto& c : cases) {
    bool error = true;
    bool value_cut = !c.value_cut;
    ParseQuantity(c.text, error, &value_cut);
    EXPECT_FALSE(error) << "'" << c.text << "'";
    EXPECT_EQ(value_cut, c.value_cut) << "'" << c.text << "'";
  }
}

TEST(QuantityParser, RejectsMalformedTexts) {
  const char* cases[] = {"",      "   ",   "abc",   "1/2 cup", "1/0",  "0/0",     "1/",
                         "1-2",   "-1/2",  "/2",    "1-/2",    "1/-2", "1 - 1/2", "1  1/2",
                         "1/2/3", "1/2 3", "1 2 3", "1 2",     "1 .5", "1\t2",    "\t1"};
  for (const char* text : cases) {
    bool error = false;
    ParseQuantity(text, error);
    EXPECT_TRUE(error) << "'" << text << "'";
  }
}

}  // namespace
