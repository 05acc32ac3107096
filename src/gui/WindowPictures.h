#pragma once

#include <QIcon>
#include <QPixmap>

// The window's own pictures, drawn by the program: the two header pictures
// and the button glyphs, each glyph with a normal and a disabled look.
namespace WindowPictures {

QPixmap Logo();    // imgLogo: 137 x 64
QPixmap Header();  // imgComp: 132 x 71, source and destination databases

QIcon Abrir();
QIcon Converter();
QIcon Sair();

// The disabled look of a glyph: grey, lighter and half transparent.
QPixmap DisabledLook(const QPixmap& normal);

}  // namespace WindowPictures
