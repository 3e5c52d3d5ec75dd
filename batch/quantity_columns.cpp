#include "batch/quantity_columns.hpp"

#include "shared/quantity_parser.hpp"
#include "shared/recent_texts.hpp"

namespace {

RecentTexts<double> g_recent_columns;

}  // namespace

double ParseQuantityColumns(std::string_view columns) {
  while (!columns.empty() && columns.front() == ' ') columns.remove_prefix(1);
  while (!columns.empty() && columns.back() == ' ') columns.remove_suffix(1);
  bool error = false;
  double quantity = ParseQuantity(columns, error);
  return error ? 0 : quantity;
}

double QuantityOfColumns(std::string_view columns) {
  if (const double* kept = g_recent_columns.Find(columns)) return *kept;
  double quantity = ParseQuantityColumns(columns);
  g_recent_columns.Keep(columns, quantity);
  return quantity;
}
