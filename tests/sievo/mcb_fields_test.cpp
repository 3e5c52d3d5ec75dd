#include "sievo/mcb_fields.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace {

// Each field in turn from position 1, as the record operations read them:
// the last one read is field `n`.
std::string_view Field(std::string_view record, int n) {
  std::size_t pos = 1;
  std::string_view field;
  for (int i = 0; i < n; ++i) field = Mcb::NextField(record, pos);
  return field;
}

TEST(NextField, ReadsFieldsByTheirQuotesAlone) {
  struct Case {
    std::string_view record;
    int field;
    std::string_view text;
  } cases[] = {
      {R"(ING,"1 1/2","cup","chopped","onion")", 1, "1 1/2"},
      {R"(ING,"1 1/2","cup","chopped","onion")", 2, "cup"},
      {R"(ING,"1 1/2","cup","chopped","onion")", 4, "onion"},
      {R"(ING,"1 1/2","cup","chopped","onion")", 5, ""},  // not in the record
      {R"(ING,"1","","","salt")", 2, ""},
      {R"(ING,"1","","","salt")", 4, "salt"},
      {R"(ING, "1" junk, x "cup")", 2, "cup"},  // what stands between is not read
      {"ING,1,cup", 1, ""},                     // no quotes at all
      {R"(ING,"1","cu)", 2, "cu"},              // no closing quote: to the end
      {R"(ING,"1",")", 2, ""},                  // the opening quote is the last character
      {R"(ING,"1")", 2, ""},                    // the closing quote is the last character
      {R"("a","b")", 1, ","},                   // position 1 is never a field's quote
      {R"("a","b")", 2, ""},
      {"", 1, ""},
      {"DIR,\"cr\xE8me \x01\tbr\xFBl\xE9"
       "e\"",
       1,
       "cr\xE8me \x01\tbr\xFBl\xE9"
       "e"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Field(c.record, c.field), c.text) << c.record << " field " << c.field;
  }
}

// The search for the opening quote starts after the position given and
// stops on the last position; the position is left on the closing quote, or
// past the end when the field runs to the end or there is none.
TEST(NextField, LeavesThePositionOnTheClosingQuote) {
  struct Case {
    std::string_view text;
    std::size_t from;
    std::string_view field;
    std::size_t to;
  } cases[] = {
      {R"(ab"cd"e)", 1, "cd", 6},
      {R"(ab"cd"e)", 3, "e", 8},   // from the opening quote: it opens no field again
      {R"(a"b"c"d")", 4, "d", 8},  // from a closing quote: 'c' stands between fields
      {R"(ab"cd)", 1, "cd", 6},    // no closing quote
      {"\"abc", 1, "", 5},         // a quote in position 1 is behind the start
      {R"(ab")", 1, "", 4},        // the opening quote is the last character
      {"ab\"c", 4, "", 5},         // at the end
      {"ab\"c", 9, "", 5},         // past the end
      {"", 1, "", 1},
  };
  for (const Case& c : cases) {
    std::size_t pos = c.from;
    EXPECT_EQ(Mcb::NextField(c.text, pos), c.field) << c.text << " from " << c.from;
    EXPECT_EQ(pos, c.to) << c.text << " from " << c.from;
  }
}

}  // namespace
