/*
 * Chooses between opening a path and reading descriptor 0.
 */
#include "shared/cli/export_file.hpp"

#include <cerrno>

#include "shared/cli/command_line.hpp"
#include "shared/cli/standard_streams.hpp"

int OpenExportFile(TextReader& reader, const char* name) {
  int failure = 0;
  if (!IsStandardStreamName(name)) {
    failure = reader.Open(name);
  } else {
    failure = StandardStreams::WasClosed(0) ? EBADF : reader.OpenDescriptor(0);
  }
  // Runs even after a failed open, before the caller sees the code.
  reader.SetName(name);
  return failure;
}
