#include "interactive/mcb_fields.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace {

TEST(NextQuote, StopsOnTheNextQuoteOrTheLastPosition) {
  struct Case {
    std::string_view text;
    std::size_t from;
    std::size_t to;
  } cases[] = {
      {"ab\"c", 1, 3},  // the next quote
      {"ab\"c", 3, 4},  // no quote after: the last position
      {"\"abc", 1, 4},  // a quote in position 1 is behind the start
      {"ab\"", 1, 3},   // the quote is the last character
      {"ab\"c", 4, 4},  // at the end stays there
      {"ab\"c", 9, 4},  // past the end ends at the end
      {"", 1, 0},
  };
  for (const Case& c : cases) {
    std::size_t pos = c.from;
    Mcb::NextQuote(c.text, pos);
    EXPECT_EQ(pos, c.to) << c.text << " from " << c.from;
  }
}

TEST(QuotedField, ReadsFieldsByTheirQuotesAlone) {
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
    EXPECT_EQ(Mcb::QuotedField(c.record, c.field), c.text) << c.record << " field " << c.field;
  }
}

// Records of every length up to 300 (past the 255 whose quotes are listed),
// quotes at random places, the first and the last among them: six fields
// taken in turn give what NextField gives.
TEST(RecordFields, TakesTheFieldsNextFieldGives) {
  std::mt19937 random(8);
  for (std::size_t size = 0; size <= 300; ++size) {
    for (int round = 0; round < 6; ++round) {
      std::string record(size, 'a');
      for (char& c : record)
        c = random() % (2 + round) == 0 ? '"' : static_cast<char>('a' + random() % 3);
      Mcb::RecordFields fields(record);
      std::size_t pos = 1;
      for (int field = 1; field <= 6; ++field) {
        std::string_view expected = Mcb::NextField(record, pos);
        ASSERT_EQ(fields.Next(), expected) << record << " field " << field;
      }
    }
  }
}

}  // namespace
