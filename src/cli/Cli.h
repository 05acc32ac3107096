#pragma once

// The headless run: "conversor --source ... --dest ... --tables ...".
// Returns the process exit status.
int RunCommandLine(int argc, char* argv[]);
