#include "batch/quantity_columns.hpp"

#include "shared/quantity_parser.hpp"

double QuantityOfColumns(std::string_view columns) {
  while (!columns.empty() && columns.front() == ' ') columns.remove_prefix(1);
  while (!columns.empty() && columns.back() == ' ') columns.remove_suffix(1);
  bool error = false;
  double quantity = ParseQuantity(columns, error);
  return error ? 0 : quantity;
}
