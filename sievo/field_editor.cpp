#include "sievo/field_editor.hpp"

#include <cstddef>

#include "shared/console/console.hpp"
#include "sievo/colours.hpp"

namespace {

constexpr int kFullFieldTone = 800;
constexpr int kToneMs = 50;
constexpr int kFirstTyped = ' ';
constexpr int kLastTyped = '}';  // "~" is not typed
// The PC characters beyond ASCII (a letter such as "e" acute is 130).
constexpr int kFirstPcCharacter = 0x80;
constexpr int kLastPcCharacter = 0xFF;

struct Field {
  int origin_column;
  int origin_row;
  std::size_t max_length;
  std::size_t position;  // 1-based place in the text the cursor stands on
  FieldText* text;
};

void CursorToPosition(const Field& field) {
  Console::MoveCursor(field.origin_column + static_cast<int>(field.position) - 1, field.origin_row);
}

// Writes the text again from the field's first cell.
void RewriteText(const Field& field) {
  Console::MoveCursor(field.origin_column, field.origin_row);
  Console::WriteText(field.text->View());
}

// A key that changes nothing in a full field: typed text and the plain
// keys the field ignores (not Enter, Esc, Backspace or an extended key).
bool DroppedAfterAFullField(int code) {
  return code != Console::kNoKey && code != KeyCode::kExtended && code != KeyCode::kEnter &&
         code != KeyCode::kEsc && code != KeyCode::kBackspace;
}

void Type(Field& field, char character) {
  FieldText& text = *field.text;
  if (field.position > field.max_length) {
    Console::Tone(kFullFieldTone, kToneMs);
    // A paste that overruns the field: one tone for the keys already
    // waiting, not one each; a key the field acts on stops the dropping.
    while (DroppedAfterAFullField(Console::NextKeyCode())) Console::ReadKeyCode();
    return;
  }
  Console::WriteText(character);
  if (field.position == text.Length() + 1) {
    text.Append(character);
  } else {
    text.Set(field.position, character);
  }
  ++field.position;
  CursorToPosition(field);
}

void Insert(Field& field) {
  FieldText& text = *field.text;
  if (text.Length() >= field.max_length) return;
  text.Insert(field.position, ' ');
  RewriteText(field);
  CursorToPosition(field);
}

void Delete(Field& field) {
  FieldText& text = *field.text;
  if (field.position == text.Length()) {
    text.DropLast();
    Console::WriteText(' ');
    CursorToPosition(field);
  } else if (field.position < text.Length()) {
    text.Erase(field.position);
    RewriteText(field);
    Console::WriteText(' ');  // wipes the cell of the former last character
    CursorToPosition(field);
  }
}

// Acts on an extended key; true when it ends the edit.
bool ExtendedKey(Field& field, int scan_code) {
  switch (scan_code) {
    case ScanCode::kUp:
    case ScanCode::kPageUp:
    case ScanCode::kDown:
    case ScanCode::kPageDown:
      return true;
    case ScanCode::kLeft:
      if (field.position > 1) --field.position;
      break;
    case ScanCode::kRight:
      if (field.position < field.max_length && field.position <= field.text->Length()) {
        ++field.position;
      }
      break;
    case ScanCode::kInsert:
      Insert(field);
      break;
    case ScanCode::kDelete:
      Delete(field);
      break;
    case ScanCode::kCtrlLeft:
      field.position = 1;
      break;
    case ScanCode::kCtrlRight:
      field.position = field.text->Length() + 1;
      break;
    case ScanCode::kNoPcCharacter:
      Console::Tone(kFullFieldTone, kToneMs);  // a character the field cannot hold
      break;
    default:
      return false;  // ignored
  }
  CursorToPosition(field);
  return false;
}

// Trailing blanks go; a text of blanks only comes back empty.
void DropTrailingBlanks(FieldText& text) {
  while (text.Length() > 1 && text.Last() == ' ') text.DropLast();
  if (text == " ") text.Clear();
}

}  // namespace

void EditField(std::int16_t max_length, FieldText& text, char& exit_key) {
  Field field;
  field.origin_column = Console::CursorColumn();
  field.origin_row = Console::CursorRow();
  field.max_length = max_length < 0                 ? 0
                     : max_length > kMaxFieldLength ? kMaxFieldLength
                                                    : static_cast<std::size_t>(max_length);
  field.position = 1;
  field.text = &text;
  text.Truncate(field.max_length);

  SelectColourRole(ColourRole::kScreen);
  Console::WriteText(text.View());
  for (std::size_t n = text.Length(); n < field.max_length; ++n) Console::WriteText(' ');
  Console::MoveCursor(field.origin_column, field.origin_row);

  for (;;) {
    int key = Console::ReadKeyCode();
    if (key == KeyCode::kExtended) {
      int scan_code = Console::ReadKeyCode();
      if (ExtendedKey(field, scan_code)) {
        exit_key = static_cast<char>(scan_code);
        break;
      }
    } else if (key == KeyCode::kEnter || key == KeyCode::kEsc) {
      exit_key = static_cast<char>(key);
      break;
    } else if (key == KeyCode::kBackspace) {
      ExtendedKey(field, ScanCode::kLeft);
    } else if ((key >= kFirstTyped && key <= kLastTyped) ||
               (key >= kFirstPcCharacter && key <= kLastPcCharacter)) {
      Type(field, static_cast<char>(key));
    }
  }
  DropTrailingBlanks(text);
}
