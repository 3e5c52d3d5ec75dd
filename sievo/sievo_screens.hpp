// The interactive converter from start to end: its screens, the two
// file-name prompts and the conversion with its progress line.
//
//   instruction screen  rows 2-6 the banner box, then what the program does,
//                       how to use it and "...press any key to continue..."
//   file-name screen    the banner, the prompts on rows 15 and 17
//                       (file_name_prompts.hpp), messages on row 20
//   conversion          "Processing: " and each recipe's title on row 20;
//                       "Waiting for NAME ..." there while the open of a
//                       FIFO waits for its other end (Esc then quits as in
//                       a file-name field)
//   completion          "  Conversion complete." and the file's name on rows
//                       8 and 9; rows 10 to 25 cleared back to the
//                       terminal's own colours, the cursor on row 11, or,
//                       when no recipe was found, "  NAME: no recipe found
//                       ..." (the scripted mode's words) from row 11 and the
//                       cursor below it
//
// On the terminal the screens are drawn on its alternate screen; after a
// completed conversion the completion lines (and the no-recipe lines) are
// written again on the user's own screen, once the terminal end has left
// the alternate screen, so that they stay in its scrollback.
//
// Colours: role 2 for the cleared screen, the banner and the instructions;
// role 1 for prompts, messages, progress and completion; role 3 for the key
// letters of the overwrite question (colours.hpp).
//
// Exit codes: 0 after a completed conversion, 1 after Esc in a file-name
// field (nothing written to any file), the run-time error number when a file
// operation fails after the prompts (the screen stays as it was and the
// report goes on the user's own screen after it).
#ifndef LADLE_SIEVO_SIEVO_SCREENS_HPP
#define LADLE_SIEVO_SIEVO_SCREENS_HPP

// The interactive converter: starts the console on the terminal and runs
// RunSievoOnConsole there; gives the exit code.  Without a terminal on
// standard output it says so on standard error and gives 1.
int RunSievo();

// The whole converter on the console end in force (the terminal, or the
// test double); gives the exit code.
int RunSievoOnConsole();

#endif  // LADLE_SIEVO_SIEVO_SCREENS_HPP
