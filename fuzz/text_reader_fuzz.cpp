// Fuzz target: any bytes as a text file, read line by line from a file (with
// and without the read-ahead thread) and from memory; every way must give the
// same lines.
//
// The bytes stand at the start of the file and again at the first two 64 KB
// block edges, from a place before each that the first two bytes choose
// (lines of 'x' between), so that line ends of every kind fall on and around
// the edges.  The third byte chooses the line limit.  Lines are read as views, each one checked
// after the look ahead at the end that follows it, and as copies.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "shared/text_file.hpp"

namespace {

constexpr std::size_t kBlock = 1 << 16;

// One way of reading the lines.  The readers hold large buffers: kept out of
// the stack.
struct Way {
  TextReader reader;
  bool from_file;
  bool ahead;
  bool views;
  const char* name;
};
Way g_ways[] = {
    {{}, false, false, true, "memory, views"},  // the lines every other way must give
    {{}, false, false, false, "memory, copies"},
    {{}, true, false, true, "file, views"},
    {{}, true, false, false, "file, copies"},
    {{}, true, true, true, "file read ahead, views"},
    {{}, true, true, false, "file read ahead, copies"},
};

// The next line of `way`, in `text` when it is a copy.
std::string_view NextLine(Way& way, std::size_t limit, char* text) {
  if (!way.views) return std::string_view(text, way.reader.ReadLineInto(text, limit));
  std::string_view line = way.reader.ReadLineView(limit);
  way.reader.AtEnd();  // the view outlives the look ahead
  return line;
}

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

  static int fd = memfd_create("text_reader_fuzz", 0);
  Require(fd >= 0, "a memory file to read from");
  Require(ftruncate(fd, 0) == 0 &&
              pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
          "the file written");
  for (Way& way : g_ways) {
    if (!way.from_file) {
      way.reader.OpenMemory(bytes);
      continue;
    }
    // Opened by name, each reader has a file position of its own.
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    Require(way.reader.Open(name.c_str()) == 0, "the file opened");
    if (way.ahead) way.reader.ReadAhead();
  }

  Way& first = g_ways[0];
  while (!first.reader.AtEnd()) {
    char expected_text[TextReader::kViewLimit];
    std::string_view expected = NextLine(first, limit, expected_text);
    for (Way& way : g_ways) {
      if (&way == &first) continue;
      Require(!way.reader.AtEnd(), way.name, "ended early");
      char text[TextReader::kViewLimit];
      Require(NextLine(way, limit, text) == expected, way.name, expected);
    }
  }
  for (Way& way : g_ways) {
    Require(way.reader.AtEnd(), way.name, "went on");
    way.reader.Close();
  }
  return 0;
}
