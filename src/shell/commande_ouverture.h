// The open command: a FEATURE file read off the window's thread, its check, and the plate it
// replaces once both are done.
#pragma once

#include <QObject>
#include <QString>

#include "atelier.h"

namespace brenvale::shell {

class Commande_Ouverture final : public QObject {
    Q_OBJECT

public:
    // `atelier` must outlive the command.
    explicit Commande_Ouverture(Atelier& atelier, QObject* parent = nullptr);

    // The menu command: asks for a FEATURE file, starting where the user works, and reads it. A
    // cancelled dialog changes nothing but the tree, which then shows the counts.
    void Choisit();
    // Reads the FEATURE file at `chemin` (a file chosen, dropped, named on the command line or
    // among the recent files): refused while a work runs. The plate held is replaced only by a
    // complete reading; a cancelled or failed one leaves it, and a failure is said in the log and
    // in a box.
    void Ouvre(const QString& chemin);

signals:
    // The reading has ended and its end is shown; `remplacee` when the plate is the file read.
    void Terminee(bool remplacee);

private:
    struct Relecture_En_Cours;
    void Fin(Relecture_En_Cours& lecture, bool annulee, bool echouee, const QString& cause);

    Atelier& atelier_;
};

}  // namespace brenvale::shell
