#include "shared/cli/loss_report.hpp"

#include <signal.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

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

namespace {

// How many decimal digits `n` has, by compares (no division).
std::size_t DigitCount(unsigned long long n) {
  std::size_t count = 1;
  for (unsigned long long power = 10; n >= power; power *= 10) {
    ++count;
    if (count == kDecimalDigitsMax) break;  // the next power is past the type
  }
  return count;
}

// The `count` digits of `n` written at `at`, two at a time from a table of
// "00" to "99" (half the divisions, whose chain is what a line number of
// seven digits costs), from the last back; returns past them.
char* PutDigits(char* at, unsigned long long n, std::size_t count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324"
      "25262728293031323334353637383940414243444546474849"
      "50515253545556575859606162636465666768697071727374"
      "75767778798081828384858687888990919293949596979899";
  char* end = at + count;
  char* p = end;
  while (n >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n >= 10) {
    std::memcpy(p - 2, kPairs + 2 * n, 2);
  } else {
    p[-1] = static_cast<char>('0' + n);
  }
  return end;
}

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The listed line of `loss` (to a file or a pipe) written in place in the
// writer's room, when it fits; false when it does not, and nothing written.
// The wide exports list a million places: piece by piece (a test of the
// room and a copy each, the digits counted by divisions, then written by
// divisions) a line took about 400 instructions, in one piece about 270,
// 3 to 5 % less time for the whole check (bench/README.md).
bool WriteLineInPlace(TextWriter& out, const Loss& loss, std::string_view title,
                      const LossWords& words) {
  auto line = static_cast<unsigned long long>(loss.line);
  std::size_t line_digits = DigitCount(line);
  bool numbered = words.mark != std::string_view::npos;
  std::size_t number_digits = numbered ? DigitCount(loss.number) : 0;
  bool quoted = loss.kind != LossKind::kRestNotRead;
  std::size_t size = g_report.name.size() + 1 + line_digits + 2 + title.size() + 2 +
                     words.text.size() + number_digits + 1;
  if (numbered) --size;  // the '#' the number stands for
  if (quoted) size += 3 + loss.text.size() + 1;
  if (quoted && !loss.written.empty()) size += 11 + loss.written.size();
  if (size > TextWriter::kRoomMax) return false;
  char* room = out.Room(size);
  char* at = Put(room, g_report.name);
  *at++ = ':';
  at = PutDigits(at, line, line_digits);
  at = Put(at, ": ");
  at = Put(at, title);
  at = Put(at, ": ");
  if (numbered) {
    at = Put(at, words.text.substr(0, words.mark));
    at = PutDigits(at, loss.number, number_digits);
    at = Put(at, words.text.substr(words.mark + 1));
  } else {
    at = Put(at, words.text);
  }
  if (quoted) {
    at = Put(at, ": '");
    at = Put(at, loss.text);
    if (!loss.written.empty()) {
      at = Put(at, "' written '");
      at = Put(at, loss.written);
    }
    *at++ = '\'';
  }
  *at++ = '\n';
  out.Wrote(room, static_cast<std::size_t>(at - room));
  return true;
}

}  // namespace

void Heard(const Loss& loss, void*) {
  if (IsNotCarried(loss.kind)) {
    ++g_report.not_carried[static_cast<int>(loss.kind)];
    return;
  }
  ++g_report.places;
  g_report.kinds |= std::uint64_t{1} << static_cast<int>(loss.kind);
  if (g_report.quiet) return;
  TextWriter& out = g_report.out;
  std::string_view title =
      loss.in_recipe ? WithoutTrailingBlanks(loss.title) : std::string_view("(outside a recipe)");
  if (!g_report.on_terminal && WriteLineInPlace(out, loss, title, WordsOf(loss.kind))) return;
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
  out.Write(title);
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
