// Line handling shared by the readers of text files.
#pragma once

// Files made on DOS end their lines with CR LF, and reading them in text mode
// dropped the CR.  Drops a CR before the line's LF, or at the end of a piece
// that stops before its LF (a long line read in pieces, the file's end), so
// that such a line reads as its LF twin does.  Returns line.
char* text_line_drop_cr(char* line);
