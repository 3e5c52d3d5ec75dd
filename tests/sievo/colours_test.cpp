#include "sievo/colours.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "shared/console/console.hpp"
#include "tests/support/console_double.hpp"
#include "tests/support/test_files.hpp"

namespace {

// Each test runs in a fresh empty folder, which it may give a settings file.
class ColourSettings : public testing::Test {
 protected:
  void SetUp() override { ConsoleDouble::Start(); }

  static void WriteSettings(const std::string& bytes) {
    int fd = ::open(Colours::kSettingsFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  // The attribute each role selects.
  static std::string Roles() {
    std::string attributes;
    for (int role = 0; role < 4; ++role) {
      SelectColourRole(static_cast<ColourRole>(role));
      char text[8];
      std::snprintf(text, sizeof text, "%02X ", Console::GetAttribute());
      attributes += text;
    }
    return attributes;
  }

  WorkFolder folder_{"colours"};
};

TEST_F(ColourSettings, WithoutASettingsFileTheDefaultsHold) {
  WriteSettings(std::string("\x01\x02\x03\x04\x05\x06\x07\x01", 8));
  LoadColours();  // something else first, so that the defaults must really be set
  ASSERT_EQ(::unlink(Colours::kSettingsFileName), 0);
  LoadColours();
  // light grey, white, yellow on black; black on light grey
  EXPECT_EQ(Roles(), "07 0F 0E 70 ");
}

TEST_F(ColourSettings, AFolderOfThatNameCountsAsNoFile) {
  ASSERT_EQ(::mkdir(Colours::kSettingsFileName, 0755), 0);
  LoadColours();
  EXPECT_EQ(Roles(), "07 0F 0E 70 ");
}

TEST_F(ColourSettings, FirstEightBytesSetTheFourRolesInOrder) {
  WriteSettings(std::string("\x0F\x01\x0A\x02\x1C\x03\x00\x06", 8));
  LoadColours();
  // Role 2's foreground 28 blinks in colour 12.
  EXPECT_EQ(Roles(), "1F 2A BC 60 ");
}

TEST_F(ColourSettings, BytesAfterTheFirstEightChangeNothing) {
  WriteSettings(std::string("\x0F\x01\x0A\x02\x0C\x03\x00\x06\x0E\x0E\x0E", 11));
  LoadColours();
  EXPECT_EQ(Roles(), "1F 2A 3C 60 ");
}

TEST_F(ColourSettings, OtherRoleNumbersLeaveTheColours) {
  LoadColours();
  SelectColourRole(ColourRole::kKeyLetter);
  SelectColourRole(static_cast<ColourRole>(4));
  SelectColourRole(static_cast<ColourRole>(255));
  EXPECT_EQ(Console::GetAttribute(), 0x70);
}

TEST_F(ColourSettings, ShortFileEndsWithRuntimeError100) {
  for (std::size_t size : {0u, 1u, 7u}) {
    WriteSettings(std::string(size, '\x01'));
    EXPECT_EXIT(LoadColours(), testing::ExitedWithCode(100), "") << size << " bytes";
  }
}

}  // namespace
