/*
 * Codes enter at first + count and leave at first, both wrapping at kKeyQueueSize, so moving the
 * two numbers is all that adds or removes a key.
 */
#include "shared/console/key_queue.hpp"

namespace Console {

void ClearKeys(KeyQueue& queue) {
  queue.first = 0;
  queue.count = 0;
}

void PushKey(KeyQueue& queue, int code) {
  if (queue.count == kKeyQueueSize) return;
  // With first 1023 and count 2, the code lands in slot 1.
  queue.codes[(queue.first + queue.count) % kKeyQueueSize] = code;
  ++queue.count;
}

void PushKeys(KeyQueue& queue, const DecodedKeys& keys) {
  for (int i = 0; i < keys.count; ++i) PushKey(queue, keys.codes[i]);
}

int PopKey(KeyQueue& queue) {
  int code = queue.codes[queue.first];
  queue.first = (queue.first + 1) % kKeyQueueSize;
  --queue.count;
  return code;
}

int FirstKey(const KeyQueue& queue) {
  return queue.codes[queue.first];
}

}  // namespace Console
