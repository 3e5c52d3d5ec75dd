// Fuzz target: any bytes as a text file, read line by line through its
// descriptor and opened by its name, against lines split by hand: every way
// must give the same lines.
//
// The bytes stand at the start of the file and again at the first two 64 KB
// block edges, from a place before each that the first two bytes choose
// (lines of 'x' between), so that line ends of every kind fall on and around
// the edges.  The third byte chooses the line limit.  Each line is checked
// after the look ahead at the end that follows it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "shared/files/text_file.hpp"
#include "tests/support/memory_file.hpp"

namespace {

constexpr std::size_t kBlock = 1 << 16;

// The lines of `bytes` by the rules, one byte at a time: CR LF, CR and LF
// end a line, Ctrl-Z ends the input, a line keeps its first `limit` bytes.
std::vector<std::string> SplitByHand(std::string_view bytes, std::size_t limit) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\x1A') break;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    open = true;
    if (line.size() < limit) line += c;
  }
  if (open) lines.push_back(line);
  return lines;
}

// The readers hold large buffers: kept out of the stack.
TextReader g_descriptor_reader;
TextReader g_file_reader;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::size_t lead = (data[0] | data[1] << 8) % 4096;
  std::size_t limit = 1 + data[2];
  std::string_view body(reinterpret_cast<const char*>(data + 3), size - 3);
  // The body, then for each of the first two block edges lines of 'x' up to
  // `lead` bytes before it and the body again.
  std::string bytes(body);
  for (std::size_t edge : {kBlock, 2 * kBlock}) {
    while (bytes.size() + 200 < edge - lead) bytes += std::string(199, 'x') += '\n';
    if (bytes.size() < edge - lead) bytes += std::string(edge - lead - bytes.size(), 'x');
    bytes += body;
  }

  static MemoryFile file;
  file.Hold(bytes);
  Require(g_descriptor_reader.OpenDescriptor(file.Descriptor()) == 0, "the descriptor read");
  // Opened by name, the reader has a file position of its own.
  static const std::string name = "/proc/self/fd/" + std::to_string(file.Descriptor());
  Require(g_file_reader.Open(name.c_str()) == 0, "the file opened");

  for (const std::string& expected : SplitByHand(bytes, limit)) {
    for (TextReader* reader : {&g_descriptor_reader, &g_file_reader}) {
      Require(!reader->AtEnd(), "a reader ended early");
      std::string_view line = reader->ReadLine(limit);
      reader->AtEnd();  // the line outlives the look ahead
      Require(line == expected, "a line differs from the split by hand", expected);
    }
  }
  for (TextReader* reader : {&g_descriptor_reader, &g_file_reader}) {
    Require(reader->AtEnd(), "a reader went on");
    reader->Close();
  }
  return 0;
}
