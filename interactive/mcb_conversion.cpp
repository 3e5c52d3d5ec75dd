#include "interactive/mcb_conversion.hpp"

#include "interactive/mcb_interpreter.hpp"
#include "shared/bounded_text.hpp"
#include "shared/import_format.hpp"

namespace Mcb {

void DispatchRecord(TextWriter& out, RecipeStarted on_recipe, void* context) {
  std::string_view tag = Columns(g_state.record, 1, 4);
  if (tag == "REC,") {
    StartRecipe(out);
    if (on_recipe != nullptr) on_recipe(g_state.title, context);
    ReadServings();
    g_state.first_direction = true;
  } else if (tag == "CLA,") {
    AddCategory();
  } else if (tag == "ING,") {
    WritePendingCategories(out);
    WriteIngredient(out);
  } else if (tag == "DIR,") {
    WritePendingCategories(out);
    WriteDirection(out);
  }
  // "REM," and every other tag: nothing.
}

void ConvertExport(TextReader& in, TextWriter& out, RecipeStarted on_recipe, void* context) {
  SetStartValues();
  while (!in.AtEnd()) {
    in.ReadLine(g_state.record, kRecordMax);
    DispatchRecord(out, on_recipe, context);
  }
  in.Close();
  WritePendingCategories(out);
  out.WriteLine(ImportFormat::kSievoEndLine);
  out.Close();
}

}  // namespace Mcb
