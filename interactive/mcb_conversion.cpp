#include "interactive/mcb_conversion.hpp"

#include "shared/import_format.hpp"

namespace Mcb {

void ConvertExport(TextReader& in, TextWriter& out, RecipeStarted on_recipe, void* context) {
  // The run's one conversion state, kept out of the stack.
  static ConversionState state;
  SetStartValues(state);
  while (!in.AtEnd()) {
    state.record = in.ReadLine(kRecordMax);
    DispatchRecord(state, out, on_recipe, context);
  }
  in.Close();
  WritePendingCategories(state, out);
  ImportFormat::WriteEndLine(out, ImportFormat::kSievoDialect);
  out.Close();
}

}  // namespace Mcb
