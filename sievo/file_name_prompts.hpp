// The two file-name prompts of the interactive converter's second screen.
//
//   row 15  Name of Micro Cookbook(tm) Export File to Convert: [field from 58]
//   row 16        (Press RETURN when done, or ESC to Quit)
//   row 17  Name of Ladlewright(tm) Import File to be Created: [field from 58]
//   row 18        (Press RETURN when done, or ESC to Quit)
//   row 20  the message row: "File X not found -- Try again!", the
//           overwrite/append question, "File X is the export file -- Try again!"
//
// Both names are edited with EditField in a field of 20.  Enter on an empty
// field (or one of blanks only) edits on; Up, Down, PgUp and PgDn write the
// prompt again and edit on with the name kept.  Messages and the question
// stand centred on row 20: a text of n characters starts in column
// (80 - n) / 2, rounded down.
//
// The prompts only ever look at files: the export file is opened for
// reading without waiting (a device never holds a prompt) unless it is a
// FIFO, which is only looked up (opening and closing it would end the
// writer waiting at its other end); the import file is only looked up.  Nothing is created, emptied
// or written here, so Esc leaves every file as it was.
#ifndef LADLE_SIEVO_FILE_NAME_PROMPTS_HPP
#define LADLE_SIEVO_FILE_NAME_PROMPTS_HPP

#include "shared/format/bounded_text.hpp"

constexpr int kFileNameMax = 20;
using FileName = BoundedText<kFileNameMax>;

// A field holds a name in PC characters (code page 437: a character beyond
// ASCII typed is its PC code).  The file calls get it in the user's
// character set: under UTF-8 (terminal_text.hpp, TerminalGlyphSet) each PC
// character beyond ASCII as its UTF-8 form, else the bytes as they are (a
// terminal that is not UTF-8 types only ASCII).  With its terminating NUL.
constexpr int kMaxPathBytes = 3 * kFileNameMax;
struct FileNamePath {
  char bytes[kMaxPathBytes + 1];
};
FileNamePath PathOf(const FileName& name);

enum class PromptOutcome {
  NameTaken,  // Enter on a usable name
  Quit,       // Esc in the field
};

// The column of row 20 a message of `length` characters starts in.
int MessageColumn(int length);

// Asks for the export file on row 15 until `name` names a file that opens
// for reading, or a FIFO.  Each name that does not open gives a tone, "File NAME not
// found -- Try again!" on row 20 and the prompt again.
PromptOutcome AskExportFileName(FileName& name);

// Asks for the import file on row 17.  A name of anything there but a
// folder (also a file that can be written but not read) asks
// "File NAME already exists -- O)verwrite, A)ppend, ESC: " on row 20 until
// the answer is "O", "A" (sets `append`) or Esc (back to the field); a name
// that is `export_name` itself (same device and inode) gives a tone, "File
// NAME is the export file -- Try again!" and the prompt again.
PromptOutcome AskImportFileName(const FileName& export_name, FileName& name, bool& append);

#endif  // LADLE_SIEVO_FILE_NAME_PROMPTS_HPP
