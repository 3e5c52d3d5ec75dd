#include "shared/cli/loss_report.hpp"

#include <signal.h>

#include <cerrno>
#include <cstdint>

#include "shared/cli/command_line.hpp"
#include "shared/cli/error_reasons.hpp"
#include "shared/cli/export_file.hpp"
#include "shared/cli/standard_streams.hpp"
#include "shared/console/terminal_text.hpp"
#include "shared/files/run_error.hpp"
#include "shared/format/decimal_digits.hpp"

namespace LossReport {
namespace {

static_assert(static_cast<int>(LossKind::kCount) <= 64, "one bit a kind in a 64-bit set");

constexpr std::uint32_t kPlaceStandardOutput = ErrorPlace::kLossReport + 1;
// The report's stream, as the run-time error report names it.
constexpr const char* kStandardOutput = "standard output";

// The report of the run: its stream (large buffer) and its counts.
struct Report {
  TextWriter out;
  std::string_view name;
  bool quiet = false;
  bool on_terminal = false;
  long places = 0;
  std::uint64_t kinds = 0;  // bit k: a place of LossKind k was listed
  // Of each field the import file has no place for, how many were met.
  long not_carried[static_cast<int>(LossKind::kCount)] = {};
};
Report g_report;

void WriteNumber(TextWriter& out, unsigned long long n) {
  char digits[kDecimalDigitsMax];
  out.Write(std::string_view(digits, WriteDecimalDigits(n, digits)));
}

// "N things" or "1 thing".
void WriteCount(TextWriter& out, unsigned long long n, std::string_view one,
                std::string_view more) {
  WriteNumber(out, n);
  out.Write(' ');
  out.Write(n == 1 ? one : more);
}

// `words` with its '#' as `number`.
void WriteWords(TextWriter& out, const LossWords& words, std::size_t number) {
  if (words.mark == std::string_view::npos) return out.Write(words.text);
  out.Write(words.text.substr(0, words.mark));
  WriteNumber(out, number);
  out.Write(words.text.substr(words.mark + 1));
}

// "; not carried, the import file has no place for them: 2 sources, 4 times"
// when the export held such fields.
void WriteNotCarried(TextWriter& out) {
  bool first = true;
  for (int k = 0; k < static_cast<int>(LossKind::kCount); ++k) {
    long count = g_report.not_carried[k];
    if (count == 0) continue;
    out.Write(first ? "; not carried, the import file has no place for them: " : ", ");
    first = false;
    LossWords words = WordsOf(static_cast<LossKind>(k));
    WriteCount(out, static_cast<unsigned long long>(count), words.text, words.plural);
  }
}

}  // namespace

bool Open(const char* name, TextReader& input, TextWriter& nowhere, TextWriter& nowhere_too) {
  int failure = OpenExportFile(input, name);
  if (failure != 0) {
    ErrorReasons::WriteSystemReason(name, failure);
    return false;
  }
  constexpr const char* kNowhere = "/dev/null";
  failure = nowhere.Create(kNowhere, LineEnd::kCrLf);
  if (failure == 0) failure = nowhere_too.Create(kNowhere, LineEnd::kLf);
  if (failure != 0) {
    input.Close();
    ErrorReasons::WriteSystemReason(kNowhere, failure);
    return false;
  }
  return true;
}

void Start(const char* name, bool quiet) {
  // A reader that goes away (a "| head") fails the next write, with the
  // run-time error report, as every write of the programs fails.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  if (StandardStreams::WasClosed(1)) {
    ReportRunError(kErrInvalidHandle, kPlaceStandardOutput, kStandardOutput);
  }
  g_report.name = name;
  g_report.quiet = quiet;
  g_report.out.OpenDescriptor(1, LineEnd::kLf);
  g_report.out.SetName(kStandardOutput);
  g_report.on_terminal = Console::IsTerminal(1);
  if (g_report.on_terminal) g_report.out.SendThrough(Console::WriteTerminalText);
}

void Heard(const Loss& loss, void*) {
  if (IsNotCarried(loss.kind)) {
    ++g_report.not_carried[static_cast<int>(loss.kind)];
    return;
  }
  ++g_report.places;
  g_report.kinds |= std::uint64_t{1} << static_cast<int>(loss.kind);
  if (g_report.quiet) return;
  TextWriter& out = g_report.out;
  if (g_report.on_terminal) {
    // The name is the user's own text: on a terminal as the locale prints
    // it, as every message of the programs shows a name.
    out.Flush();
    Console::WriteTerminalName(1, g_report.name);
  } else {
    out.Write(g_report.name);
  }
  out.Write(':');
  WriteNumber(out, static_cast<unsigned long long>(loss.line));
  out.Write(": ");
  out.Write(loss.in_recipe ? WithoutTrailingBlanks(loss.title)
                           : std::string_view("(outside a recipe)"));
  out.Write(": ");
  WriteWords(out, WordsOf(loss.kind), loss.number);
  if (loss.kind == LossKind::kRestNotRead) return out.WriteLine();
  out.Write(": '");
  out.Write(loss.text);
  if (loss.written.empty()) return out.WriteLine("'");
  out.Write("' written '");
  out.Write(loss.written);
  out.WriteLine("'");
}

int Finish(long recipes) {
  TextWriter& out = g_report.out;
  WriteCount(out, static_cast<unsigned long long>(recipes), "recipe read", "recipes read");
  out.Write(", ");
  WriteCount(out, static_cast<unsigned long long>(g_report.places), "place listed",
             "places listed");
  out.Write(", of ");
  WriteCount(out, static_cast<unsigned long long>(__builtin_popcountll(g_report.kinds)), "kind",
             "kinds");
  WriteNotCarried(out);
  out.WriteLine();
  out.Close();
  return g_report.places == 0 ? kNothingLost : kSomethingLost;
}

}  // namespace LossReport
