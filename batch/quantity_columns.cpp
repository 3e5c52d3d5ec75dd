#include "batch/quantity_columns.hpp"

#include "shared/quantity_parser.hpp"

double QuantityOfColumns(std::string_view columns) {
  // The parser passes over the blanks around the number itself.
  bool error = false;
  double quantity = ParseQuantity(columns, error);
  return error ? 0 : quantity;
}
