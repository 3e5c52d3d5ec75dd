/*
 * Turns the bytes of standard input into key codes in one queue, while the decoder holds any
 * sequence not yet complete. ReadReady feeds the decoder and stamps the time; FinishTimedOutKey
 * measures the silence from that stamp and ends what is still held. HasRoom has to be true before
 * a read, since 256 bytes may bring 512 codes.
 */
#include "shared/console/terminal_input.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "shared/console/clock.hpp"
#include "shared/console/key_decoder.hpp"

namespace TerminalInput {
namespace {

constexpr int kReadChunk = 256;
static_assert(2 * kReadChunk <= Console::kKeyQueueSize,
              "at most 2 key codes a byte: fits the queue");

Console::KeyDecoder g_decoder;
Console::KeyQueue g_keys;
bool g_ended = false;
long long g_last_byte_ms = 0;

void End() {
  Console::PushKeys(g_keys, Console::FinishKeyInput(g_decoder));
  g_ended = true;
}

// True when standard input has bytes that were not read yet.
bool BytesWaiting() {
  pollfd input{kDescriptor, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0;
}

}  // namespace

void Reset() {
  Console::ResetKeyDecoder(g_decoder);
  Console::ClearKeys(g_keys);
  g_ended = false;
}

Console::KeyQueue& Keys() {
  return g_keys;
}

bool Ended() {
  return g_ended;
}

bool HasRoom() {
  return Console::kKeyQueueSize - g_keys.count >= 2 * kReadChunk;
}

void ReadReady() {
  unsigned char bytes[kReadChunk];
  ssize_t n = ::read(kDescriptor, bytes, sizeof bytes);
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i)
      Console::PushKeys(g_keys, Console::FeedKeyByte(g_decoder, bytes[i]));
    g_last_byte_ms = Console::SteadyMilliseconds();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    // A read that a signal interrupted or that found nothing leaves the input open; end of file or
    // another error ends it until Reset.
    End();
  }
}

int FinishTimedOutKey() {
  for (;;) {
    int limit = Console::KeyWaitLimit(g_decoder);
    if (limit < 0) return -1;
    long long silence = Console::SteadyMilliseconds() - g_last_byte_ms;
    if (silence < limit) return limit - static_cast<int>(silence);
    // Bytes still unread may complete the sequence, so they are read first and the limit is asked
    // for again.
    if (g_ended || !HasRoom() || !BytesWaiting()) {
      Console::PushKeys(g_keys, Console::KeySilence(g_decoder, static_cast<int>(silence)));
      return -1;
    }
    ReadReady();
  }
}

}  // namespace TerminalInput
