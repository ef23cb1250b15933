// What the program settles before and right after the application object exists: whether there is
// a display to open a window on, and Qt's own dialogs in French.
#pragma once

#include <QString>
#include <functional>

class QCoreApplication;
class QTranslator;

namespace brenvale::shell {

// False when Qt could not open a window: on Linux, none of DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM is set (or all are empty). `variable` gives an environment variable's value,
// nullptr when unset; by default the process environment.
bool Affichage_Disponible(const std::function<const char*(const char*)>& variable = {});

// The message printed instead of Qt's abort when there is no display.
QString Message_Sans_Affichage();

// Installs Qt's French translations (qtbase_fr: file dialogs, message boxes, standard buttons)
// into the application, whatever the system's language: the whole window speaks French. Returns
// the translator, owned by `application`, or nullptr when the translations are not installed.
QTranslator* Installe_Traductions_Qt(QCoreApplication& application);

}  // namespace brenvale::shell
