// Where things stand on the interactive converter's screens (columns and
// rows count from 1 at the top left).
//
//   row 1       empty
//   rows 2-6    the banner box: "*" in columns 4 and 75
//   rows 8, 9   the completion lines, after rows 6 to 24 were cleared
//   row 15      the export prompt from column 7, its field from column 58
//   row 16      the export prompt's hint
//   row 17      the import prompt from column 7, its field from column 58
//   row 18      the import prompt's hint
//   row 20      the message row: messages, the overwrite question, progress
//   rows 10-25  cleared back to the terminal's own colours at the end, the
//               cursor then on row 11 (below the no-recipe lines from row
//               11, when there are any)
#ifndef LADLE_SIEVO_SCREEN_LAYOUT_HPP
#define LADLE_SIEVO_SCREEN_LAYOUT_HPP

namespace ScreenLayout {

constexpr int kFirstColumn = 1;

constexpr int kBoxLeftColumn = 4;
constexpr int kBoxRightColumn = 75;
constexpr int kBannerLastRow = 6;

constexpr int kCompletionRow = 8;

constexpr int kExportRow = 15;
constexpr int kExportHintRow = 16;
constexpr int kImportRow = 17;
constexpr int kPromptColumn = 7;
constexpr int kFieldColumn = 58;

constexpr int kMessageRow = 20;
constexpr int kProgressColumn = 5;

// The clears of the screen's middle stop above its last row.
constexpr int kLastClearedRow = 24;

constexpr int kLowerScreenFirstRow = 10;
constexpr int kEndCursorRow = 11;

}  // namespace ScreenLayout

#endif  // LADLE_SIEVO_SCREEN_LAYOUT_HPP
