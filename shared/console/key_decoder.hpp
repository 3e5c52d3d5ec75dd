// Turns the bytes a terminal sends into the console's key codes.  Pure: no
// I/O, no clock; the caller feeds bytes and tells how long the input has
// been silent.
//
// Plain bytes: 32 to 126 and the control codes give their own code, except
//   127 and 8 (both Backspace) give 8; 13 and 10 (Enter) give 13; 0 is
//   dropped (it would read as "extended key").  Bytes 128 to 255 are
//   dropped: the console's keys are ASCII, so the bytes of a non-ASCII UTF-8
//   character type nothing.
// Escape sequences, split by their grammar first and then looked up:
//   CSI  = ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E)
//   SS3  = ESC O parameters final
//   ESC [ [ x  (the Linux console's F1 to F5)
// Known ones give 0 and a scan code:
//   Up     ESC[A  ESC OA        Down      ESC[B  ESC OB
//   Right  ESC[C  ESC OC        Left      ESC[D  ESC OD
//   PgUp   ESC[5~               PgDn      ESC[6~
//   Ins    ESC[2~               Del       ESC[3~
//   Ctrl-Right  ESC[1;5C  ESC[5C  ESC O5C  ESC Oc  ESC[c   (rxvt forms last)
//   Ctrl-Left   ESC[1;5D  ESC[5D  ESC O5D  ESC Od  ESC[d
//   Enter  ESC OM (keypad Enter in application mode)
// Modifiers (";2" to ";16": Shift, Alt, Ctrl and their mixes) are accepted
// on all of them and give the plain key, except that Ctrl on Right and Left
// gives Ctrl-Right and Ctrl-Left.  Every other complete sequence (Home, End,
// function keys, private replies) is dropped whole, never typed as text.  A byte that cannot belong
// to a sequence (a control code, 127, 128 up) ends it unfinished: the sequence is dropped and the
// byte decoded afresh. ESC itself: ESC followed by a printable byte other than "[", "O" is what
// terminals send for Alt and that key, and is dropped whole; ESC followed by
// a control byte (ESC, CR, ...) is Esc (27) and that byte is decoded afresh;
// ESC followed by kLoneEscapeMs of silence, or by the end of the input, is Esc.  An unfinished
// sequence is dropped after kUnfinishedSequenceMs of silence or at the end of the input.
#ifndef LADLE_SHARED_CONSOLE_KEY_DECODER_HPP
#define LADLE_SHARED_CONSOLE_KEY_DECODER_HPP

namespace Console {

constexpr int kLoneEscapeMs = 50;
constexpr int kUnfinishedSequenceMs = 500;

// Key codes that came out of one step; an extended key is two codes (0 and
// its scan code), ESC then a control byte is two (27 and the byte's code).
struct DecodedKeys {
  int count;
  unsigned char codes[4];
};

struct KeyDecoder {
  enum State { kGround, kEscape, kCsi, kCsiBracket, kSs3 } state;
  int parameters[2];    // the first two numeric parameters
  int parameter_count;  // how many parameters were started
  bool odd;             // a private marker, intermediate or third parameter
};

void ResetKeyDecoder(KeyDecoder& decoder);

// Feeds the next input byte.
DecodedKeys FeedKeyByte(KeyDecoder& decoder, unsigned char byte);

// How long (milliseconds of silence after the last byte) the decoder still
// waits for the rest of what it holds, or -1 when it holds nothing.
int KeyWaitLimit(const KeyDecoder& decoder);

// Tells the decoder that `silence_ms` have passed since the last byte: once
// the wait limit is reached a lone ESC becomes Esc and an unfinished
// sequence is dropped.
DecodedKeys KeySilence(KeyDecoder& decoder, int silence_ms);

// The input has ended: a lone ESC becomes Esc, an unfinished sequence is
// dropped.
DecodedKeys FinishKeyInput(KeyDecoder& decoder);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_KEY_DECODER_HPP
