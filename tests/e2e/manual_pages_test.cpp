// The manual pages: each renders without a warning, and its OPTIONS section
// lists exactly the options that the program's --help lists; the README
// names each of them (in its options table).
#include <gtest/gtest.h>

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

// The words of `text` that are options ("-q", "--quiet", "--"), with the
// "," or "|" after them dropped.
void AddOptions(const std::string& text, std::set<std::string>& options) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    while (!word.empty() && (word.back() == ',' || word.back() == '|')) word.pop_back();
    if (word.size() >= 2 && word[0] == '-' &&
        word.find_first_not_of("-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
            std::string::npos) {
      options.insert(word);
    }
  }
}

// The options of the help text's "Options:" block: each of its lines starts
// with them ("  -q, --quiet    no screen clear ..."), two blanks before the words.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  std::istringstream lines(help.substr(help.find("\nOptions:\n") + 1));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && !line.empty()) {
    std::size_t first = line.find_first_not_of(' ');
    std::size_t words = line.find("  ", first);
    AddOptions(line.substr(first, words - first), options);
  }
  return options;
}

// The options of the page's OPTIONS section: the tags of its .TP entries
// (".BR \-q \", \" \-\-quiet"), "\-" read as "-" and quotes as blanks.
std::set<std::string> PageOptions(const std::string& roff) {
  std::set<std::string> options;
  std::size_t start = roff.find("\n.SH OPTIONS\n");
  std::size_t end = roff.find("\n.SH ", start + 1);
  std::istringstream lines(roff.substr(start, end - start));
  std::string line;
  bool tag_next = false;
  while (std::getline(lines, line)) {
    if (tag_next) {
      std::string plain;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "\\-") == 0) {
          plain += '-';
          ++i;
        } else {
          plain += line[i] == '"' ? ' ' : line[i];
        }
      }
      AddOptions(plain, options);
    }
    tag_next = line.rfind(".TP", 0) == 0;
  }
  return options;
}

// The numbers of a text ("2 file not found, 3 path not found" gives 2, 3).
std::set<std::string> Numbers(const std::string& text) {
  std::set<std::string> numbers;
  std::string digits;
  for (char c : text + " ") {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else {
      if (!digits.empty()) numbers.insert(digits);
      digits.clear();
    }
  }
  return numbers;
}

// From `start` ("\nExit status:\n", "\n.SH \"EXIT STATUS\"\n") to the next `end`.
std::string Section(const std::string& text, const std::string& start, const std::string& end) {
  std::size_t from = text.find(start);
  if (from == std::string::npos) return std::string();
  std::size_t to = text.find(end, from + start.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(ManualPages, HelpListsEveryExitStatusThePageLists) {
  for (const Page& p : kPages) {
    WorkFolder folder("manual_pages");
    ChildOutcome help = ChildProcess(p.binary, {"--help"}, folder.Path()).Run();
    ASSERT_EQ(help.exit_code, 0) << p.program;
    std::set<std::string> in_help = Numbers(Section(help.out, "\nExit status:\n", "\n\n"));
    std::set<std::string> in_page =
        Numbers(Section(ReadFile(p.page), "\n.SH \"EXIT STATUS\"\n", "\n.SH "));
    EXPECT_GE(in_page.size(), 5u) << p.page;
    for (const std::string& number : in_page) {
      EXPECT_EQ(in_help.count(number), 1u) << p.program << " --help lacks exit status " << number;
    }
  }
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
