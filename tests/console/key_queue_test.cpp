// The queue of decoded keys between the terminal's input and the reads.
#include "shared/console/key_queue.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KeyQueue, KeysComeOutInTheOrderTheyCameAlsoAcrossTheRingsEnd) {
  auto queue = std::make_unique<Console::KeyQueue>();
  Console::ClearKeys(*queue);
  EXPECT_FALSE(Console::HasKeys(*queue));
  int next_in = 0;
  int next_out = 0;
  // Fill and drain in steps so that the codes wrap round the ring twice.
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 700; ++i) Console::PushKey(*queue, next_in++);
    while (Console::HasKeys(*queue)) {
      ASSERT_EQ(Console::FirstKey(*queue), next_out);
      ASSERT_EQ(Console::PopKey(*queue), next_out++);
    }
  }
  EXPECT_EQ(next_out, next_in);
}

TEST(KeyQueue, AFullQueueDropsTheNewestKeys) {
  auto queue = std::make_unique<Console::KeyQueue>();
  Console::ClearKeys(*queue);
  const int three[] = {0, 72, 'a'};  // an extended key (Up) and a letter
  for (int i = 0; i < Console::kKeyQueueSize; ++i) Console::PushKey(*queue, i);
  for (int code : three) Console::PushKey(*queue, code);
  int taken = 0;
  while (Console::HasKeys(*queue)) EXPECT_EQ(Console::PopKey(*queue), taken++);
  EXPECT_EQ(taken, Console::kKeyQueueSize);
  for (int code : three) Console::PushKey(*queue, code);
  EXPECT_EQ(Console::PopKey(*queue), 0);
  EXPECT_EQ(Console::PopKey(*queue), 72);
  EXPECT_EQ(Console::PopKey(*queue), 'a');
  EXPECT_FALSE(Console::HasKeys(*queue));
}

}  // namespace
