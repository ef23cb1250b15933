#include "commande_ouverture.h"

#include <memory>
#include <string>

#include "chemins.h"
#include "conversion/conversion.h"
#include "dialogues.h"
#include "features/controle.h"
#include "message_log.h"
#include "texte.h"
#include "travail.h"

namespace brenvale::shell {

// What a reading off the window's thread hands back: the new library and counts, and the check.
struct Commande_Ouverture::Relecture_En_Cours {
    QString chemin;
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Compte_Rendu_Conversion compte_rendu;
    std::int32_t a_verifier = 0;
};

Commande_Ouverture::Commande_Ouverture(Atelier& atelier, QObject* parent)
    : QObject(parent), atelier_(atelier)
{
}

void Commande_Ouverture::Choisit()
{
    if (atelier_.Refuse_Pendant_Travail()) {
        return;
    }
    const QString chemin = atelier_.dialogues.ouvrir_fichier(
        atelier_.Parent_Dialogue(), QStringLiteral("Fichier FEATURE (*.feat)"),
        atelier_.Dossier_Depart());
    if (chemin.isEmpty()) {
        emit Terminee(false);  // the tree then shows the counts, zero before any reading
        return;
    }
    Ouvre(chemin);
}

void Commande_Ouverture::Ouvre(const QString& chemin)
{
    if (atelier_.Refuse_Pendant_Travail()) {
        return;
    }
    atelier_.journal.Affiche_Message(QStringLiteral("Relecture : ") + Chemin_Affiche(chemin));
    Atelier::Retient_Dossier(chemin);
    // A new library is built aside, on the work's thread, and takes the place of the one the
    // window holds only when complete; cancelled or failed, the window keeps what it had.
    auto lecture = std::make_shared<Relecture_En_Cours>();
    lecture->chemin = chemin;
    lecture->table = atelier_.plaque.table;
    const std::string local = Chemin_Local(chemin);
    Messagerie& messages = atelier_.messages;
    atelier_.travail.Lance(
        QStringLiteral("Relecture"),
        [lecture, local, &messages](Progression& progression) {
            // The reading takes most of the bar, the check that follows it the rest.
            Etape_Progression relecture(progression, "Relecture", 10);
            lecture->compte_rendu = Lit_Bibliotheque(local, lecture->bibliotheque, lecture->table,
                                                     messages, relecture.Sous_Plage(8));
            if (lecture->compte_rendu.Reussie() && !relecture.Annulee()) {
                lecture->a_verifier = Nb_Features_A_Verifier(
                    Controle_Bibliotheque(lecture->bibliotheque, relecture.Sous_Plage(2)));
            }
        },
        [lecture, this](const Issue_Travail& issue) {
            Fin(*lecture, issue.Annulee, issue.Echouee, issue.Cause);
        });
}

void Commande_Ouverture::Fin(Relecture_En_Cours& lecture, bool annulee, bool echouee,
                             const QString& cause)
{
    Compte_Rendu_Conversion& compte_rendu = lecture.compte_rendu;
    MessageLOG& journal = atelier_.journal;
    // Once the user has cancelled, the reading's result is dropped even when the work ended
    // before it saw the request: the window keeps what the user expects it to keep.
    if (compte_rendu.Statut == Statut_Conversion_Etape::Annulee || annulee) {
        journal.Ajoute_Log(QStringLiteral("Relecture annulée : ") + Chemin_Affiche(lecture.chemin));
        emit Terminee(false);
        return;
    }
    if (echouee) {
        // The reading or its check threw (memory ran out): the plate read is not taken.
        compte_rendu.Statut = Statut_Conversion_Etape::Entree_Illisible;
        compte_rendu.Cause = Chemin_Local(lecture.chemin) + " : " + cause.toStdString();
    }
    if (!compte_rendu.Reussie()) {
        // The window keeps what it held, and says so by its caption; the user is stopped by a
        // box, since a later save would write that earlier plate.
        const QString texte =
            QStringLiteral("ATTENTION ERREUR : ") + Texte_Affichable(compte_rendu.Cause);
        journal.Ajoute_Probleme(texte);
        emit Terminee(false);
        atelier_.dialogues.message(atelier_.Parent_Dialogue(), texte);
        return;
    }
    Plaque& plaque = atelier_.plaque;
    // Moved out of the finished work's result, which nobody reads any more.
    plaque.bibliotheque =
        std::make_shared<const Bibliotheque_Feature>(std::move(lecture.bibliotheque));
    plaque.table = lecture.table;
    plaque.fichier = lecture.chemin;
    journal.Ajoute_Log(QStringLiteral("Fin de Relecture : %1 Feature(s) trouvé(s)")
                           .arg(plaque.bibliotheque->Nb_Lus));
    if (lecture.a_verifier > 0) {
        journal.Ajoute_Probleme(
            QStringLiteral("Contrôle : %1 feature(s) à vérifier, voir Aperçu 3D")
                .arg(lecture.a_verifier));
    }
    emit Terminee(true);
}

}  // namespace brenvale::shell
