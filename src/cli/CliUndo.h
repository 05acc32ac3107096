#pragma once

struct TCliArguments;

// "conversor --desfazer --dest VANTORO.FB": puts the destination's newest
// safety copy back over it (UndoConversion) and says which. Returns the exit
// status: 0 done, 2 nothing changed (no destination named, no copy, a file
// in use, a server, no room).
int UndoFromCommandLine(const TCliArguments& args);
