#include "sievo/colours.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shared/console/console.hpp"
#include "shared/files/file_calls.hpp"
#include "shared/files/run_error.hpp"

namespace {

constexpr int kRecordSize = 2 * Colours::kRoleCount;

// Foreground, background of each role, in the order of the settings record.
constexpr unsigned char kDefaultColours[kRecordSize] = {7, 0, 15, 0, 14, 0, 0, 7};

unsigned char g_colours[kRecordSize] = {7, 0, 15, 0, 14, 0, 0, 7};

void UseDefaults() {
  for (int i = 0; i < kRecordSize; ++i) g_colours[i] = kDefaultColours[i];
}

// Opens the settings file for reading; -1 when it cannot be opened, and
// for anything of that name that is not a regular file (a folder, a FIFO, a
// device), which the open does not wait for: it never holds the start.
int OpenSettings() {
  int fd = OpenRetrying(Colours::kSettingsFileName, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseFile(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void LoadColours() {
  int fd = OpenSettings();
  if (fd < 0) {
    UseDefaults();
    return;
  }
  unsigned char record[kRecordSize];
  int have = 0;
  while (have < kRecordSize) {
    long n = ReadRetrying(fd, reinterpret_cast<char*>(record) + have,
                          static_cast<std::size_t>(kRecordSize - have));
    if (n < 0) {
      ReportRunError(RunErrorNumber(static_cast<int>(-n), Colours::kSettingsFileName),
                     ErrorPlace::kRecordFileRead, Colours::kSettingsFileName);
    }
    if (n == 0) {
      ReportRunError(kErrShortRead, ErrorPlace::kRecordFileRead, Colours::kSettingsFileName);
    }
    have += static_cast<int>(n);
  }
  if (CloseFile(fd) != 0) {
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kRecordFileClose, Colours::kSettingsFileName);
  }
  for (int i = 0; i < kRecordSize; ++i) g_colours[i] = record[i];
}

void SelectColourRole(ColourRole role) {
  const int number = static_cast<int>(role);
  if (number >= Colours::kRoleCount) return;
  Console::SetForeground(g_colours[2 * number]);
  Console::SetBackground(g_colours[2 * number + 1]);
}
