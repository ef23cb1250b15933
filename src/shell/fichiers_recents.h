// The submenu of the FEATURE files opened last, most recent first, kept between runs.
#pragma once

#include <QObject>
#include <QString>

class QMenu;

namespace brenvale::shell {

// How many recent files the menu keeps.
inline constexpr int Nb_Recents = 5;

class Fichiers_Recents final : public QObject {
    Q_OBJECT

public:
    // Fills `menu` from the user's settings; `menu` must outlive this object.
    Fichiers_Recents(QMenu& menu, QObject* parent = nullptr);

    // Puts `chemin` at the top of the list (once), keeps the last Nb_Recents, and remembers them.
    void Ajoute(const QString& chemin);
    // Lets the user choose a file (`oui`) when the list holds one, or not (a work runs).
    void Permet(bool oui);

signals:
    // The user chose `chemin` in the menu.
    void Choisi(const QString& chemin);

private:
    void Remplit();

    QMenu& menu_;
    bool permis_ = true;
};

}  // namespace brenvale::shell
