#include "shared/console/key_decoder.hpp"

#include "shared/console/key_codes.hpp"
#include "shared/console/terminal_text.hpp"

namespace Console {
namespace {

constexpr unsigned char kEscByte = 27;
constexpr int kParameterCap = 9999;  // larger numbers match nothing anyway

void Add(DecodedKeys& keys, int code) {
  if (keys.count < 4) keys.codes[keys.count++] = static_cast<unsigned char>(code);
}

void AddExtended(DecodedKeys& keys, int scan_code) {
  Add(keys, KeyCode::kExtended);
  Add(keys, scan_code);
}

void AddUnmapped(DecodedKeys& keys) {
  AddExtended(keys, ScanCode::kUnmapped);
}

void AddNoPcCharacter(DecodedKeys& keys) {
  AddExtended(keys, ScanCode::kNoPcCharacter);
}

// The first byte of a UTF-8 character: how many continuation bytes follow
// (0: the byte starts no character).
int ContinuationsAfter(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return 1;
  if (byte >= 0xE0 && byte <= 0xEF) return 2;
  if (byte >= 0xF0 && byte <= 0xF4) return 3;
  return 0;
}

void StartCharacter(KeyDecoder& decoder, unsigned char byte, bool with_alt) {
  decoder.state = KeyDecoder::kUtf8;
  decoder.utf8_left = ContinuationsAfter(byte);
  decoder.utf8_length = decoder.utf8_left + 1;
  decoder.utf8_value = byte & (0x3Fu >> decoder.utf8_left);
  decoder.utf8_with_alt = with_alt;
}

// A whole UTF-8 character: its PC code, or kNoPcCharacter for one the PC
// set lacks and for an overlong form or a surrogate.
void EndCharacter(KeyDecoder& decoder, DecodedKeys& keys) {
  decoder.state = KeyDecoder::kGround;
  if (decoder.utf8_with_alt) return;  // the Alt key was given at the ESC
  const unsigned int value = decoder.utf8_value;
  constexpr unsigned int kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = value >= kLeast[decoder.utf8_length] && value <= 0x10FFFF &&
                     (value < 0xD800 || value > 0xDFFF);
  int pc = valid ? PcCharacterOf(static_cast<char32_t>(value)) : -1;
  if (pc < 0) {
    AddNoPcCharacter(keys);
  } else {
    Add(keys, pc);
  }
}

void StartSequence(KeyDecoder& decoder, KeyDecoder::State state) {
  decoder.state = state;
  decoder.mouse_bytes = 0;
  decoder.parameters[0] = 0;
  decoder.parameters[1] = 0;
  decoder.parameter_count = 0;
  decoder.unknown_form = false;
}

// A byte outside any sequence.
void DecodeGround(KeyDecoder& decoder, unsigned char byte, DecodedKeys& keys) {
  const bool after_cr = decoder.after_cr;
  decoder.after_cr = byte == 13;
  if (byte == kEscByte) {
    decoder.state = KeyDecoder::kEscape;
  } else if (byte == 127 || byte == 8) {
    Add(keys, KeyCode::kBackspace);
  } else if (byte == 10 && after_cr) {
    // CR LF: one Return.
  } else if (byte == 13 || byte == 10) {
    Add(keys, KeyCode::kEnter);
  } else if (byte >= 0x80 && decoder.input.utf8) {
    if (ContinuationsAfter(byte) == 0) {
      AddNoPcCharacter(keys);  // no character starts so
    } else {
      StartCharacter(decoder, byte, false);
    }
  } else if (byte >= 0xC0) {
    AddNoPcCharacter(keys);  // a character beyond ASCII: its continuation bytes are dropped
  } else if (byte != 0 && byte < 0x80) {
    Add(keys, byte);
  }
}

// The rest of a key after an ESC that was taken alone: dropped whole.
void DecodeLateRest(KeyDecoder& decoder, unsigned char byte, DecodedKeys& keys) {
  if (decoder.state == KeyDecoder::kLateRest && byte == '[') {
    decoder.state = KeyDecoder::kLateCsi;
  } else if (decoder.state == KeyDecoder::kLateRest && byte == 'O') {
    decoder.state = KeyDecoder::kLateSs3;
  } else if (decoder.state != KeyDecoder::kLateRest && byte >= 0x20 && byte <= 0x3F) {
    // parameters and intermediates of the rest
  } else if (decoder.state != KeyDecoder::kLateRest && byte >= 0x40 && byte <= 0x7E) {
    decoder.state = KeyDecoder::kGround;  // its final byte: the rest is gone
  } else {
    decoder.state = KeyDecoder::kGround;  // no rest of a key: a key of its own
    DecodeGround(decoder, byte, keys);
  }
}

// A parameter byte (0x30-0x3F) of a CSI or SS3 sequence.
void TakeParameterByte(KeyDecoder& decoder, unsigned char byte) {
  if (byte >= '0' && byte <= '9') {
    if (decoder.parameter_count == 0) decoder.parameter_count = 1;
    int index = decoder.parameter_count - 1;
    if (index < 2) {
      int value = decoder.parameters[index] * 10 + (byte - '0');
      decoder.parameters[index] = value > kParameterCap ? kParameterCap : value;
    }
  } else if (byte == ';') {
    if (decoder.parameter_count == 0) decoder.parameter_count = 1;
    ++decoder.parameter_count;
    if (decoder.parameter_count > 2) decoder.unknown_form = true;
  } else {
    decoder.unknown_form = true;  // ':' sub-parameters and the private markers < = > ?
  }
}

// The modifier of a cursor key, as terminals number it: 1 none, then 1 plus
// a mask of 1 Shift, 2 Alt, 4 Ctrl (5 is Ctrl alone); 0 when the parameters
// make no sense for a cursor key.  Both "ESC[1;5D" and the older "ESC[5D"
// carry it.
int CursorModifier(const KeyDecoder& decoder) {
  if (decoder.parameter_count == 0) return 1;
  if (decoder.parameter_count == 1) {
    int p = decoder.parameters[0];
    return p == 0 ? 1 : p;
  }
  if (decoder.parameters[0] > 1) return 0;
  return decoder.parameters[1] == 0 ? 1 : decoder.parameters[1];
}

bool WithCtrl(int modifier) {
  return modifier >= 2 && ((modifier - 1) & 4) != 0;
}

// Up, Down, Right, Left, whatever the modifier; Right and Left with Ctrl are
// Ctrl-Right and Ctrl-Left.
void LookUpCursorKey(unsigned char final_byte, int modifier, DecodedKeys& keys) {
  if (modifier < 1 || modifier > 16) return;
  switch (final_byte) {
    case 'A':
      AddExtended(keys, ScanCode::kUp);
      return;
    case 'B':
      AddExtended(keys, ScanCode::kDown);
      return;
    case 'C':
      AddExtended(keys, WithCtrl(modifier) ? ScanCode::kCtrlRight : ScanCode::kRight);
      return;
    case 'D':
      AddExtended(keys, WithCtrl(modifier) ? ScanCode::kCtrlLeft : ScanCode::kLeft);
      return;
    default:
      return;
  }
}

// True when the sequence is a key of the table (its codes added).
bool LookUpCsi(const KeyDecoder& decoder, unsigned char final_byte, DecodedKeys& keys) {
  if (decoder.unknown_form) return false;
  if (final_byte >= 'A' && final_byte <= 'D') {
    LookUpCursorKey(final_byte, CursorModifier(decoder), keys);
    return keys.count > 0;
  }
  if ((final_byte == 'c' || final_byte == 'd') && decoder.parameter_count == 0) {
    // rxvt's Shift-Right and Shift-Left.
    AddExtended(keys, final_byte == 'c' ? ScanCode::kRight : ScanCode::kLeft);
    return true;
  }
  if (final_byte != '~' || decoder.parameter_count == 0) return false;
  // "ESC[5;5~" and the like: Ins, Del, PgUp and PgDn whatever the modifier.
  if (decoder.parameter_count == 2 && decoder.parameters[1] > 16) return false;
  switch (decoder.parameters[0]) {
    case 2:
      AddExtended(keys, ScanCode::kInsert);
      return true;
    case 3:
      AddExtended(keys, ScanCode::kDelete);
      return true;
    case 5:
      AddExtended(keys, ScanCode::kPageUp);
      return true;
    case 6:
      AddExtended(keys, ScanCode::kPageDown);
      return true;
    default:
      return false;
  }
}

bool LookUpSs3(const KeyDecoder& decoder, unsigned char final_byte, DecodedKeys& keys) {
  if (decoder.unknown_form) return false;
  if (decoder.parameter_count == 0) {
    if (final_byte == 'c') AddExtended(keys, ScanCode::kCtrlRight);
    if (final_byte == 'd') AddExtended(keys, ScanCode::kCtrlLeft);
    if (final_byte == 'M') Add(keys, KeyCode::kEnter);
  }
  if (final_byte >= 'A' && final_byte <= 'D') {
    // "ESC O 5 D" and "ESC O 1;5D": the modifier is the last parameter.
    int modifier =
        decoder.parameter_count == 0 ? 1 : decoder.parameters[decoder.parameter_count - 1];
    LookUpCursorKey(final_byte, modifier == 0 ? 1 : modifier, keys);
  }
  return keys.count > 0;
}

// A complete sequence: its key, or one without a PC code.
void EndSequence(KeyDecoder& decoder, unsigned char final_byte, DecodedKeys& keys) {
  bool known = decoder.state == KeyDecoder::kCsi ? LookUpCsi(decoder, final_byte, keys)
                                                 : LookUpSs3(decoder, final_byte, keys);
  if (!known) AddUnmapped(keys);
  decoder.state = KeyDecoder::kGround;
}

}  // namespace

int EscapeWaitFrom(const char* value) {
  if (value == nullptr || *value == '\0') return kLoneEscapeMs;
  int ms = 0;
  int digits = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || ++digits > 5) return kLoneEscapeMs;
    ms = ms * 10 + (*c - '0');
  }
  return ms <= kMaxEscapeMs ? ms : kLoneEscapeMs;
}

void ResetKeyDecoder(KeyDecoder& decoder, const KeyInput& input) {
  StartSequence(decoder, KeyDecoder::kGround);
  decoder.after_cr = false;
  decoder.utf8_left = 0;
  decoder.utf8_length = 0;
  decoder.utf8_value = 0;
  decoder.utf8_with_alt = false;
  decoder.input = input;
  if (decoder.input.escape_ms < 0 || decoder.input.escape_ms > kMaxEscapeMs) {
    decoder.input.escape_ms = kLoneEscapeMs;
  }
}

DecodedKeys FeedKeyByte(KeyDecoder& decoder, unsigned char byte) {
  DecodedKeys keys{};
  if (decoder.state != KeyDecoder::kGround) decoder.after_cr = false;
  switch (decoder.state) {
    case KeyDecoder::kGround:
      DecodeGround(decoder, byte, keys);
      break;
    case KeyDecoder::kEscape:
      if (byte == '[') {
        StartSequence(decoder, KeyDecoder::kCsi);
      } else if (byte == 'O') {
        StartSequence(decoder, KeyDecoder::kSs3);
      } else if (byte == kEscByte) {
        // ESC ESC: Alt and what follows, or Esc pressed twice (one Esc).
      } else {
        AddUnmapped(keys);  // Alt and a key: a key, never Esc and never typed
        decoder.state = KeyDecoder::kGround;
        // Alt and a character beyond ASCII: its other bytes belong to it.
        if (decoder.input.utf8 && ContinuationsAfter(byte) > 0) StartCharacter(decoder, byte, true);
      }
      break;
    case KeyDecoder::kUtf8:
      if (byte >= 0x80 && byte <= 0xBF) {
        decoder.utf8_value = (decoder.utf8_value << 6) | (byte & 0x3Fu);
        if (--decoder.utf8_left == 0) EndCharacter(decoder, keys);
      } else {
        // Cut short: the character is no PC character, the byte a key of its own.
        decoder.state = KeyDecoder::kGround;
        if (!decoder.utf8_with_alt) AddNoPcCharacter(keys);
        DecodeGround(decoder, byte, keys);
      }
      break;
    case KeyDecoder::kLateRest:
    case KeyDecoder::kLateCsi:
    case KeyDecoder::kLateSs3:
      DecodeLateRest(decoder, byte, keys);
      break;
    case KeyDecoder::kCsi:
    case KeyDecoder::kSs3:
      if (byte == '[' && decoder.state == KeyDecoder::kCsi && decoder.parameter_count == 0 &&
          !decoder.unknown_form) {
        decoder.state = KeyDecoder::kCsiBracket;
      } else if (byte == 'M' && decoder.state == KeyDecoder::kCsi && decoder.parameter_count == 0 &&
                 !decoder.unknown_form) {
        decoder.state = KeyDecoder::kMouse;
        decoder.mouse_bytes = 3;
      } else if (byte >= 0x30 && byte <= 0x3F) {
        TakeParameterByte(decoder, byte);
      } else if (byte >= 0x20 && byte <= 0x2F) {
        decoder.unknown_form = true;  // intermediates: nothing we know has them
      } else if (byte >= 0x40 && byte <= 0x7E) {
        EndSequence(decoder, byte, keys);
      } else {
        decoder.state = KeyDecoder::kGround;  // unfinished: dropped
        DecodeGround(decoder, byte, keys);
      }
      break;
    case KeyDecoder::kCsiBracket:
      decoder.state = KeyDecoder::kGround;  // F1 to F5 of the Linux console
      if (byte < 0x20 || byte > 0x7E) {
        DecodeGround(decoder, byte, keys);
      } else {
        AddUnmapped(keys);
      }
      break;
    case KeyDecoder::kMouse:
      // The button and the two places, each any byte: the report is one key.
      if (--decoder.mouse_bytes == 0) {
        AddUnmapped(keys);
        decoder.state = KeyDecoder::kGround;
      }
      break;
  }
  return keys;
}

int KeyWaitLimit(const KeyDecoder& decoder) {
  switch (decoder.state) {
    case KeyDecoder::kGround:
      return decoder.after_cr ? kReturnLfMs : -1;
    case KeyDecoder::kEscape:
      return decoder.input.escape_ms;
    case KeyDecoder::kLateRest:
      return kLateRestMs;
    default:
      return decoder.input.escape_ms > kUnfinishedSequenceMs ? decoder.input.escape_ms
                                                             : kUnfinishedSequenceMs;
  }
}

DecodedKeys KeySilence(KeyDecoder& decoder, int silence_ms) {
  int limit = KeyWaitLimit(decoder);
  if (limit < 0 || silence_ms < limit) return DecodedKeys{};
  const bool lone_escape = decoder.state == KeyDecoder::kEscape;
  DecodedKeys keys = FinishKeyInput(decoder);
  // The rest of its key may still come from a slow link: it is not typed.
  if (lone_escape) decoder.state = KeyDecoder::kLateRest;
  return keys;
}

DecodedKeys FinishKeyInput(KeyDecoder& decoder) {
  DecodedKeys keys{};
  if (decoder.state == KeyDecoder::kEscape) Add(keys, KeyCode::kEsc);
  if (decoder.state == KeyDecoder::kUtf8 && !decoder.utf8_with_alt) AddNoPcCharacter(keys);
  decoder.state = KeyDecoder::kGround;
  decoder.after_cr = false;
  return keys;
}

}  // namespace Console
