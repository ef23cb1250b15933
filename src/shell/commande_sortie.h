// The save command of one output format: its dialog (filter, extension and proposed name from the
// format's row in the format table), the writing off the window's thread, and its end.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "atelier.h"
#include "conversion/format_sortie.h"
#include "conversion/reglages.h"

namespace brenvale::shell {

class Commande_Sortie final : public QObject {
    Q_OBJECT

public:
    // The command writing the plate in `format`; `options` gives the options the user has chosen
    // when the command runs. `atelier` must outlive the command.
    Commande_Sortie(Atelier& atelier, Format_Sortie format,
                    std::function<Options_Ecriture()> options, QObject* parent = nullptr);

    // The menu command: refused before any reading; asks where to write, proposing the plate's
    // name with the format's extension, and writes there beside the window. Closing the window
    // meanwhile asks whether to wait or cancel.
    void Choisit();

private:
    Atelier& atelier_;
    Format_Sortie format_;
    std::function<Options_Ecriture()> options_;
};

// Regional settings for the output from the system locale.
Reglages_Regionaux Reglages_Systeme();

// The path the save dialog proposes for the library read from `fichier_feature`: the same folder
// and name with `extension` (".igs") in place of its own; `dossier` and "sortie" + `extension`
// when no file is loaded.
QString Nom_Propose(const QString& fichier_feature, const QString& dossier,
                    const QString& extension);

// `chemin` with `extension` (".igs") added when its name has none ("bride" gives "bride.igs").
QString Avec_Extension(const QString& chemin, const QString& extension);

}  // namespace brenvale::shell
