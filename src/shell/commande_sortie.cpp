#include "commande_sortie.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <memory>
#include <string>

#include "chemins.h"
#include "conversion/conversion.h"
#include "dialogues.h"
#include "message_log.h"
#include "texte.h"
#include "travail.h"

namespace brenvale::shell {

namespace {

QString Qt_Texte(std::string_view texte)
{
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

}  // namespace

Reglages_Regionaux Reglages_Systeme()
{
    const QLocale locale = QLocale::system();
    Reglages_Regionaux reglages;
    // The separator goes into an IGES text; a separator outside ASCII (Arabic, Persian) would
    // reach readers that only know ASCII, so those locales get the point.
    const QString separateur = locale.decimalPoint();
    if (separateur.size() == 1 && separateur.at(0).unicode() < 0x80) {
        reglages.Separateur_Decimal = separateur.toStdString();
    }
    reglages.Date_Heure =
        locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
    return reglages;
}

QString Nom_Propose(const QString& fichier_feature, const QString& dossier,
                    const QString& extension)
{
    if (fichier_feature.isEmpty()) {
        return dossier.isEmpty() ? QString() : QDir(dossier).filePath("sortie" + extension);
    }
    const QFileInfo source(fichier_feature);
    return source.dir().filePath(source.completeBaseName() + extension);
}

QString Avec_Extension(const QString& chemin, const QString& extension)
{
    return QFileInfo(chemin).suffix().isEmpty() ? chemin + extension : chemin;
}

Commande_Sortie::Commande_Sortie(Atelier& atelier, Format_Sortie format,
                                 std::function<Options_Ecriture()> options, QObject* parent)
    : QObject(parent), atelier_(atelier), format_(format), options_(std::move(options))
{
}

void Commande_Sortie::Choisit()
{
    if (atelier_.Refuse_Pendant_Travail()) {
        return;
    }
    const Ecrivain_Sortie& format = Ecrivain_De(format_);
    const QString nom_format = Qt_Texte(format.Nom);
    MessageLOG& journal = atelier_.journal;
    // Without a plate read there is nothing to send to CAM: an empty file would only mislead.
    if (atelier_.plaque.fichier.isEmpty()) {
        const QString texte = QStringLiteral(
                                  "Aucun fichier FEATURE lu : ouvrez-en un avant la "
                                  "sortie %1.")
                                  .arg(nom_format);
        journal.Ajoute_Probleme(texte);
        atelier_.dialogues.message(atelier_.Parent_Dialogue(), texte);
        return;
    }
    const QString extension = Qt_Texte(format.Extension);
    const QString choisi = atelier_.dialogues.enregistrer_fichier(
        atelier_.Parent_Dialogue(), Qt_Texte(format.Filtre),
        Nom_Propose(atelier_.plaque.fichier, atelier_.Dossier_Depart(), extension));
    if (choisi.isEmpty()) {
        return;
    }
    const QString chemin = Avec_Extension(choisi, extension);
    Atelier::Retient_Dossier(chemin);
    journal.Affiche_Message(QStringLiteral("Ecriture : ") + Chemin_Affiche(chemin));
    auto ecriture = std::make_shared<Compte_Rendu_Conversion>();
    const std::string local = Chemin_Local(chemin);
    const Reglages_Regionaux reglages = Reglages_Systeme();
    const Options_Ecriture options = options_ ? options_() : Options_Ecriture{};
    const std::shared_ptr<const Bibliotheque_Feature> bibliotheque = atelier_.plaque.bibliotheque;
    const Format_Sortie sorte = format_;
    Messagerie& messages = atelier_.messages;
    const std::string erreur = "ERREUR Ecriture " + std::string(format.Nom) + " : ";
    atelier_.travail.Lance(
        QStringLiteral("Écriture"),
        [=, &messages](Progression& progression) {
            *ecriture = Ecrit_Bibliotheque(local, *bibliotheque, messages, reglages, sorte, options,
                                           &progression);
        },
        [=, this, &journal](const Issue_Travail& issue) {
            // Over the window the user is in (the preview, when the save came from there), so
            // that the keyboard goes back to it after.
            QWidget* fenetre = atelier_.Parent_Dialogue();
            if (issue.Echouee) {
                ecriture->Statut = Statut_Conversion_Etape::Sortie_Echouee;
                ecriture->Cause = issue.Cause.toStdString();
                journal.Ajoute_Probleme(Texte_Affichable(erreur + ecriture->Cause));
            }
            if (ecriture->Statut == Statut_Conversion_Etape::Annulee) {
                journal.Ajoute_Log(QStringLiteral("Ecriture annulée : ") + Chemin_Affiche(chemin) +
                                   QStringLiteral(" n'a pas été modifié"));
                return;
            }
            if (ecriture->Reussie() && issue.Annulee) {
                // Asked to stop once the file was already in place: the user expects the earlier
                // file, and must learn that the new one replaced it.
                const QString texte = QStringLiteral("Ecriture terminée avant l'annulation : ") +
                                      Chemin_Affiche(chemin) + QStringLiteral(" a été écrit");
                journal.Ajoute_Probleme(texte);
                atelier_.dialogues.message(fenetre, texte);
                return;
            }
            // The log has the failure's line; a failed save also stops the user with its cause,
            // since the file they asked for is not there (or is still the earlier one).
            if (!ecriture->Reussie()) {
                atelier_.dialogues.message(fenetre, Texte_Affichable(erreur + ecriture->Cause));
            }
        },
        Fermeture_Travail::Demander);
}

}  // namespace brenvale::shell
