/*
 * Checks that an import path is refused exactly when it leads to the same existing file as the
 * export path, however either one is spelled.
 */
#include "shared/cli/import_name_refusal.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/test_files.hpp"

namespace {

TEST(ImportNameRefusal, KnowsTheExportByAnyNameAndNothingElse) {
  WorkFolder folder("import_name_refusal");
  WriteFile("a", "");
  WriteFile("b", "");
  ASSERT_EQ(::symlink("a", "link"), 0);
  // Another spelling of a, through the folder's path; the table keeps a pointer into this string,
  // so it must outlive the loop.
  const std::string whole = folder.Path() + "/a";
  struct Case {
    const char* export_path;
    const char* import_path;
    ImportNameRefusal refusal;
  } cases[] = {
      {"a", "a", ImportNameRefusal::kIsTheExport},
      {"a", "link", ImportNameRefusal::kIsTheExport},
      {"./a", whole.c_str(), ImportNameRefusal::kIsTheExport},
      {"a", "b", ImportNameRefusal::kNone},
      {"a", "missing", ImportNameRefusal::kNone},
      {"missing", "missing", ImportNameRefusal::kNone},
      {"missing", "a", ImportNameRefusal::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalOfImportName(c.export_path, c.import_path), c.refusal)
        << c.export_path << " -> " << c.import_path;
    // Passing true as the third argument must not change the answer for these pairs.
    EXPECT_EQ(RefusalOfImportName(c.export_path, c.import_path, true), c.refusal);
  }
}

}  // namespace
