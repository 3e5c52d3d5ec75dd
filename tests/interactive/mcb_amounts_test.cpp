#include "interactive/mcb_amounts.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "shared/quantity_parser.hpp"

namespace {

// Amounts the parser takes and rejects, of up to eight bytes (kept) and
// longer, a zero byte among them, each met twice: the quantity is the
// parser's, 1 for a rejected text.
TEST(AmountQuantity, IsTheParsersValueOrOneFoundAndMetAgain) {
  using namespace std::string_view_literals;
  const std::string_view amounts[] = {"1"sv,
                                      "1 1/2"sv,
                                      "1-1/4"sv,
                                      ".5"sv,
                                      "3/4"sv,
                                      "some"sv,
                                      ""sv,
                                      "12345678"sv,
                                      "1/0"sv,
                                      "2/3 "sv,
                                      "  4"sv,
                                      "1 1/2 cup"sv,
                                      "0"sv,
                                      "123456789"sv,
                                      "1/"sv,
                                      "1\0"
                                      "2"sv,
                                      "1\0"sv,
                                      "-1"sv};
  for (const char* time : {"found", "met again"}) {
    for (std::string_view amount : amounts) {
      bool error;
      double parsed = ParseQuantity(amount, error);
      EXPECT_EQ(Mcb::QuantityOfAmount(amount), error ? 1.0 : parsed)
          << "'" << amount << "' (" << amount.size() << " bytes) " << time;
    }
  }
}

}  // namespace
