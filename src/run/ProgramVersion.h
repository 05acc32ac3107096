#pragma once

#include <QString>

// The program's version, set once in CMake's project(): "0.2.0". The Debian
// package carries the same number.
QString ProgramVersion();

// What git said of the sources built ("ed5c95f", "v0.2.0-3-gabc1234-dirty");
// empty when they were not a clone.
QString ProgramSourceDescription();

// "Conversor Lavrantino 0.2.0 (git ed5c95f)": what --version prints and every
// report names as the program that wrote it.
QString ProgramNameAndVersion();
