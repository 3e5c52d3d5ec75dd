// The manual pages: each renders without a warning, and its OPTIONS section
// lists exactly the options that the program's --help lists; the README
// names each of them (in its options table).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/test_files.hpp"

namespace {

struct Page {
  const char* program;
  const char* binary;
  const char* page;
};

const Page kPages[] = {
    {"skimo", SKIMO_BIN, MAN_DIR "/skimo.1"},
    {"sievo", SIEVO_BIN, MAN_DIR "/sievo.1"},
};

// The options of the help text's "Options:" block: "  -q, --quiet  ...".
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  std::istringstream lines(help.substr(help.find("\nOptions:\n") + 1));
  std::string line;
  std::getline(lines, line);
  const std::regex option(R"(^\s+(-[-a-z]*)(, (-[-a-z]*))?(\s|$))");
  while (std::getline(lines, line) && !line.empty()) {
    std::smatch m;
    if (!std::regex_search(line, m, option)) continue;
    options.insert(m[1]);
    if (m[3].matched) options.insert(m[3]);
  }
  return options;
}

// The options of the page's OPTIONS section: the tags of its .TP entries,
// "\-" written as "-".
std::set<std::string> PageOptions(const std::string& roff) {
  std::set<std::string> options;
  std::size_t start = roff.find("\n.SH OPTIONS\n");
  std::size_t end = roff.find("\n.SH ", start + 1);
  std::istringstream lines(roff.substr(start, end - start));
  std::string line;
  bool tag_next = false;
  const std::regex option(R"((\\-)+[a-z]*)");
  while (std::getline(lines, line)) {
    if (tag_next) {
      for (std::sregex_iterator it(line.begin(), line.end(), option), stop; it != stop; ++it) {
        options.insert(std::regex_replace(it->str(), std::regex(R"(\\-)"), "-"));
      }
    }
    tag_next = line.rfind(".TP", 0) == 0;
  }
  return options;
}

TEST(ManualPages, RenderWithoutAWarning) {
  for (const Page& p : kPages) {
    WorkFolder folder("manual_pages");
    ChildOutcome outcome =
        ChildProcess("/usr/bin/groff", {"-man", "-ww", "-z", p.page}, folder.Path()).Run();
    EXPECT_EQ(outcome.exit_code, 0) << p.page;
    EXPECT_EQ(outcome.err, "") << p.page;
  }
}

TEST(ManualPages, ListTheOptionsThatHelpLists) {
  const std::string readme = ReadFile(SOURCE_DIR "/README.md");
  for (const Page& p : kPages) {
    WorkFolder folder("manual_pages");
    ChildOutcome help = ChildProcess(p.binary, {"--help"}, folder.Path()).Run();
    ASSERT_EQ(help.exit_code, 0) << p.program;
    std::set<std::string> help_options = HelpOptions(help.out);
    EXPECT_GE(help_options.size(), 4u) << help.out;
    EXPECT_EQ(PageOptions(ReadFile(p.page)), help_options) << p.page;
    for (const std::string& option : help_options) {
      EXPECT_NE(readme.find("`" + option + "`"), std::string::npos) << p.program << " " << option;
    }
  }
}

}  // namespace
