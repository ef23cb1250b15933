// The program's pictures, drawn at start-up so that no image file has to be found at run time.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace brenvale::shell {

// A steel plate holding a hole, an oblong slot and a rounded pocket, at any size.
QPixmap Dessin_Plaque(QSize taille);
// The window icon: the plate at the usual icon sizes.
QIcon Icone_Application();
// The three tree images, in the order of the image list: library, family group, family.
QList<QIcon> Images_Arbre();

}  // namespace brenvale::shell
