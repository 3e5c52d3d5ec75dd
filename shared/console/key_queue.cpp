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
