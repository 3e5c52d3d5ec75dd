// EditField: one line of text edited in place on the console.
//
//   Console::MoveCursor(58, 15);              // the field starts at the cursor
//   EditField(20, file_name, exit_key);
//   SelectColourRole(ColourRole::kText);      // the editor leaves role 2 selected
//
// The field is `max_length` cells wide from the cursor, on the cursor's row,
// drawn in colour role 2: the text, then blanks up to the full width.  The
// cursor starts on the first character.  Keys:
//   printable " " to "}"   typed over the character under the cursor (or
//   and PC characters      appended at the end); past a full field a tone of
//   128 to 255             800 Hz for 50 ms, nothing else
//   a character the PC     the same tone, nothing else
//   set lacks
//   Left, Backspace        one place left (Backspace deletes nothing)
//   Right                  one place right, at most to one past the text's
//                          end and never past the field's last cell
//   Ctrl-Left / Ctrl-Right to the first character / just past the last
//   Ins                    opens a blank at the cursor (not in a full text)
//   Del                    deletes the character under the cursor
//   Enter, Esc             end the edit: exit key 13 / 27
//   Up, PgUp, Down, PgDn   end the edit: exit key "H", "I", "P", "Q"
//                          (their scan codes 72, 73, 80, 81)
//   anything else          ignored, silently
// On return the text has lost its trailing blanks (a text of blanks only
// comes back empty), the exit key is set, the colours are those of role 2
// and the cursor is where the edit ended.  The screen is not redrawn.
#ifndef LADLE_SIEVO_FIELD_EDITOR_HPP
#define LADLE_SIEVO_FIELD_EDITOR_HPP

#include <cstdint>

#include "shared/format/bounded_text.hpp"

// The widest field, and the text a field edits.
constexpr int kMaxFieldLength = 255;
using FieldText = BoundedText<kMaxFieldLength>;

// `text` must be at most `max_length` long on entry (a longer one is cut to
// it); `max_length` is taken within 0 to kMaxFieldLength.
void EditField(std::int16_t max_length, FieldText& text, char& exit_key);

#endif  // LADLE_SIEVO_FIELD_EDITOR_HPP
