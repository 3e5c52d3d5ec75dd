// The keys from standard input while the terminal end runs: read when it is
// known to have bytes, decoded (key_decoder.hpp) into one queue, and a lone
// ESC or an unfinished sequence ended once its time is up.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_INPUT_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_INPUT_HPP

#include "shared/console/key_queue.hpp"

namespace TerminalInput {

constexpr int kDescriptor = 0;  // standard input

// Forgets every key and every byte of a sequence begun.
void Reset();
// The queue of decoded keys.
Console::KeyQueue& Keys();
// True once standard input has ended (or failed); what it held is queued.
bool Ended();
// Room in the queue for what one read may bring.
bool HasRoom();
// Reads what standard input has (it is known to be ready) into the queue.
void ReadReady();
// Ends a lone ESC or an unfinished sequence whose time is up; gives how
// long the decoder may still wait (-1: it holds nothing).  The time counts
// from the read that brought the last byte, and it is never up while more
// bytes wait unread (the program was busy meanwhile): they are read first.
int FinishTimedOutKey();

}  // namespace TerminalInput

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_INPUT_HPP
