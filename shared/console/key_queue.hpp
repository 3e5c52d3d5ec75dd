// The key codes decoded from the terminal's input and not read yet, in the
// order they came.  A fixed ring: a key that finds it full is dropped (the
// terminal end reads at most 256 bytes at a time, at most two codes each).
#ifndef LADLE_SHARED_CONSOLE_KEY_QUEUE_HPP
#define LADLE_SHARED_CONSOLE_KEY_QUEUE_HPP

namespace Console {

constexpr int kKeyQueueSize = 1024;

struct KeyQueue {
  int codes[kKeyQueueSize];
  int first;  // index of the oldest code
  int count;
};

void ClearKeys(KeyQueue& queue);
inline bool HasKeys(const KeyQueue& queue) {
  return queue.count > 0;
}
// Adds `code` at the end, or drops it when the queue is full.
void PushKey(KeyQueue& queue, int code);
// The oldest code, taken out or left in; the queue must have keys.
int PopKey(KeyQueue& queue);
int FirstKey(const KeyQueue& queue);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_KEY_QUEUE_HPP
