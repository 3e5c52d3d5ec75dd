/*
 * Looks an amount up among the recent texts before parsing it, and keeps each newly parsed result.
 */
#include "interactive/mcb_amounts.hpp"

#include "shared/quantity_parser.hpp"
#include "shared/recent_texts.hpp"

namespace Mcb {
namespace {

RecentTexts<double> g_recent_amounts;

}  // namespace

double QuantityOfAmount(std::string_view amount) {
  if (const double* kept = g_recent_amounts.Find(amount)) return *kept;
  bool error;
  double quantity = ParseQuantity(amount, error);
  // Set before Keep, so a rejected text is remembered as 1 too.
  if (error) quantity = 1.0;
  g_recent_amounts.Keep(amount, quantity);
  return quantity;
}

}  // namespace Mcb
