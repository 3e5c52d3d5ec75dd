// Turns the bytes a terminal sends into the console's key codes.  Pure: no
// I/O, no clock; the caller feeds bytes and tells how long the input has
// been silent.
//
// Plain bytes: 32 to 126 and the control codes give their own code, except
//   127 and 8 (both Backspace) give 8; 13 and 10 (Enter) give 13, and an LF
//   right after a CR, before kReturnLfMs of silence, is part of the same
//   Return (a terminal in new-line mode sends CR LF together); a later LF
//   is an Enter of its own.  0 is dropped (it would read as "extended key").
// Characters beyond ASCII: from a UTF-8 terminal (KeyInput::utf8) each
//   character that the PC character set (code page 437) has gives its PC
//   code, 128 to 255 ("e" acute is 130); one it lacks, or a malformed
//   sequence, is one key kNoPcCharacter (0 and that scan code), which a
//   field answers with a tone.  From any other terminal the console's keys
//   are ASCII: a byte from 192 up (a Latin-1 letter, or the first byte of a
//   UTF-8 character) is one kNoPcCharacter key, the bytes 128 to 191 are
//   dropped.
// Escape sequences, split by their grammar first and then looked up:
//   CSI  = ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E)
//   SS3  = ESC O parameters final
//   ESC [ [ x  (the Linux console's F1 to F5)
//   ESC [ M b x y  (an X10 mouse report: three bytes of any value after M)
// Known ones give 0 and a scan code:
//   Up     ESC[A  ESC OA        Down      ESC[B  ESC OB
//   Right  ESC[C  ESC OC  ESC[c (rxvt Shift)     Left  ESC[D  ESC OD  ESC[d
//   PgUp   ESC[5~               PgDn      ESC[6~
//   Ins    ESC[2~               Del       ESC[3~
//   Ctrl-Right  ESC[1;5C  ESC[5C  ESC O5C  ESC Oc   (rxvt form last)
//   Ctrl-Left   ESC[1;5D  ESC[5D  ESC O5D  ESC Od
//   Enter  ESC OM (keypad Enter in application mode)
// Modifiers (";2" to ";16": Shift, Alt, Ctrl and their mixes) are accepted
// on all of them and give the plain key, except that Ctrl on Right and Left
// gives Ctrl-Right and Ctrl-Left.  Every other complete sequence (Home, End,
// function keys, a mouse report) is one key without a PC code (0 and
// kUnmapped), never typed as text.  A byte that cannot belong to a sequence
// (a control code, 127, 128 up) ends it unfinished: the sequence is dropped
// and the byte decoded afresh.
// ESC itself: ESC followed by a byte that starts no sequence (a printable
// byte other than "[" and "O", a control byte such as CR, TAB or DEL, a
// non-ASCII character) is what terminals send for Alt and that key: one key
// without a PC code, never Esc.  ESC ESC and a sequence is the sequence's
// key with Alt (rxvt's Alt-Left, ESC ESC [ D, is Left).  ESC followed by
// the escape wait of silence (KeyInput::escape_ms: kLoneEscapeMs unless
// ESCDELAY says otherwise; ESC ESC too), or by the end of the input, is Esc.
// What comes within kLateRestMs after an ESC taken so and forms the rest of
// a sequence ("[" parameters and a final byte, "O" and a final byte: the
// rest of a key a slow link delayed) is dropped whole, never typed.
// An unfinished sequence is dropped after kUnfinishedSequenceMs of silence
// (the escape wait when that is longer) or at the end of the input.
#ifndef LADLE_SHARED_CONSOLE_KEY_DECODER_HPP
#define LADLE_SHARED_CONSOLE_KEY_DECODER_HPP

namespace Console {

constexpr int kLoneEscapeMs = 100;
constexpr int kUnfinishedSequenceMs = 500;
constexpr int kLateRestMs = 1000;
// How long after a CR an LF still belongs to the same Return.
constexpr int kReturnLfMs = 10;
// The longest escape wait ESCDELAY may set.
constexpr int kMaxEscapeMs = 10000;

// What the terminal sends: how long an ESC waits for the rest of its
// sequence, and whether characters beyond ASCII come in UTF-8.
struct KeyInput {
  int escape_ms = kLoneEscapeMs;
  bool utf8 = false;
};

// The escape wait an ESCDELAY of `value` asks for (nullptr: unset): its
// milliseconds when it is 1 to 5 digits and at most kMaxEscapeMs, else
// kLoneEscapeMs.
int EscapeWaitFrom(const char* value);

// Key codes that came out of one step (at most four: a UTF-8 character cut
// short by a byte that starts none gives two keys the PC set lacks); an
// extended key is two codes (0 and its scan code).
struct DecodedKeys {
  int count;
  unsigned char codes[4];
};

struct KeyDecoder {
  enum State {
    kGround,
    kEscape,
    kCsi,
    kCsiBracket,
    kSs3,
    kMouse,
    kUtf8,      // a UTF-8 character begun
    kLateRest,  // an ESC was taken alone: the rest of its key may still come
    kLateCsi,   // ... and came: "[", dropped up to its final byte
    kLateSs3,   // ... "O", dropped with its final byte
  } state;
  int parameters[2];    // the first two numeric parameters
  int parameter_count;  // how many parameters were started
  bool unknown_form;    // a private marker, intermediate or third parameter
  int mouse_bytes;      // the bytes of a mouse report still to come
  bool after_cr;        // the last byte was a CR: an LF now (kReturnLfMs) is part of it
  int utf8_left;        // continuation bytes of the character still to come
  int utf8_length;      // the character's length in bytes
  unsigned int utf8_value;
  bool utf8_with_alt;  // ESC came first: the character is an Alt key
  KeyInput input;
};

void ResetKeyDecoder(KeyDecoder& decoder, const KeyInput& input = KeyInput());

// Feeds the next input byte.
DecodedKeys FeedKeyByte(KeyDecoder& decoder, unsigned char byte);

// How long (milliseconds of silence after the last byte) the decoder still
// waits for the rest of what it holds (after a CR: for its LF), or -1 when
// it holds nothing.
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
