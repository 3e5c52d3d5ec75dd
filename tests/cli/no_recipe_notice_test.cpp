// What the first bytes of a file look like when a converter found no recipe
// in it: the other program's export, or neither.
#include "shared/cli/no_recipe_notice.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LookCase {
  const char* what;
  std::string first_bytes;
  ExportLook look;
};

// Each look is decided by counting marked lines: the kind with more of them wins, and a tie or no
// mark at all gives Neither.
TEST(LookOfExport, TellsTheTwoExportsByTheirMarksAndNothingElse) {
  // The mark needs its four leading blanks; the same stars starting in column one count for
  // nothing.
  const std::string cc_start = "    *****  Apple Crumble  *****\r\n";
  // REC and ING are the lines that count here, since a REM alone gives Neither. So mcb + cc_start
  // is two against one, while a single REC against cc_start is a tie.
  const std::string mcb =
      "REM,\"exported\"\r\nREC,\"Toast\",\"\",\"2\"\r\nING,\"1\",\"\",\"bread\"\r\n";
  // Both Ctrl-Z cases put valid marks behind the \x1A, so a scan running past it would find an
  // export instead of Neither.
  const LookCase cases[] = {
      {"nothing", "", ExportLook::Neither},
      {"plain text", "no recipes in here\r\nnor here\r\n", ExportLook::Neither},
      {"a CC recipe start line", "\r\n" + cc_start + "\r\n", ExportLook::CcExport},
      {"CC with LF alone", "    *****  Tea  *****\n", ExportLook::CcExport},
      {"CC cut in the middle of its second line", cc_start + "    Categ", ExportLook::CcExport},
      {"the CC mark in other columns", "*****  Tea  *****\r\n", ExportLook::Neither},
      {"an opening mark without its close", "    ***** Tea\r\n", ExportLook::Neither},
      {"Micro Cookbook records", mcb, ExportLook::MicroCookbook},
      {"records after lone CRs", "x\rING,\"1\"\rDIR,\"Stir\"\r", ExportLook::MicroCookbook},
      {"a REM record alone says nothing", "REM,\"exported\"\r\n", ExportLook::Neither},
      {"tags are upper case", "rec,\"Toast\"\r\n", ExportLook::Neither},
      {"a tag inside a line is no tag", "  REC,\"Toast\"\r\n", ExportLook::Neither},
      {"a Ctrl-Z ends the data", "plain\r\n\x1A" + mcb, ExportLook::Neither},
      {"a Ctrl-Z ends the data also inside a line", "    *****  Tea \x1A *****\r\n" + cc_start,
       ExportLook::Neither},
      {"more lines of one kind win", mcb + cc_start, ExportLook::MicroCookbook},
      {"one of each is neither", "REC,\"a\"\r\n" + cc_start, ExportLook::Neither},
  };
  for (const LookCase& c : cases) {
    EXPECT_EQ(LookOfExport(c.first_bytes), c.look) << c.what;
  }
}

}  // namespace
