// Test doubles for the window's modal dialogs, and FEATURE fixtures.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

#include "dialogues.h"

namespace brenvale::shell::test {

// Answers file dialogs from lists prepared by the test (an exhausted list answers as a cancelled
// dialog) and records every message box instead of showing it.
class Dialogues_Simules final : public Dialogues {
public:
    QStringList reponses_ouvrir;
    QStringList reponses_enregistrer;
    QStringList filtres_ouvrir;
    QStringList filtres_enregistrer;
    QStringList dossiers_ouvrir;  // the folder each open dialog started in
    QStringList propositions;     // the path each save dialog proposed
    QStringList messages;
    QList<QWidget*> parents_messages;
    // Runs while a message box would be up, as the user's next moves.
    std::function<void()> pendant_message;
    // The questions asked, the choices answered in turn (an exhausted list answers as Escape:
    // the first choice), and what runs while a question is up.
    QStringList questions;
    QList<int> reponses_questions;
    std::function<void()> pendant_question;

    QString ouvrir_fichier(QWidget*, const QString& filtre, const QString& dossier) override
    {
        filtres_ouvrir << filtre;
        dossiers_ouvrir << dossier;
        return reponses_ouvrir.isEmpty() ? QString() : reponses_ouvrir.takeFirst();
    }
    QString enregistrer_fichier(QWidget*, const QString& filtre, const QString& propose) override
    {
        filtres_enregistrer << filtre;
        propositions << propose;
        return reponses_enregistrer.isEmpty() ? QString() : reponses_enregistrer.takeFirst();
    }
    void message(QWidget* parent, const QString& texte) override
    {
        messages << texte;
        parents_messages << parent;
        if (pendant_message) pendant_message();
    }
    int question(QWidget* parent, const QString& texte, const QStringList&) override
    {
        questions << texte;
        parents_messages << parent;
        if (pendant_question) pendant_question();
        return reponses_questions.isEmpty() ? 0 : reponses_questions.takeFirst();
    }
};

// A plate with a TYPE1 hole, a TYPE3 oblong slot and a TYPE3 rounded pocket; the hole's name is
// Windows-1252 ("Perçage"). Lines end with CR LF as files from the CAD side do.
inline QByteArray Feature_Trois()
{
    return QByteArray(
        "[FICHIER]\r\nFichier=plaque\r\nCommentaire=essai\r\nNbFeatures=3\r\n"
        "[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nNOM=Per\xe7"
        "age\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n"
        "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n"
        "[FEAT2]\r\nTYPE_FEATURE=TYPE3\r\nNOM=Oblong\r\nLONGUEUR=30\r\nRAYON=5\r\nHAUTEUR=8\r\n"
        "3D_ORI=40;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n"
        "[FEAT3]\r\nTYPE_FEATURE=TYPE3\r\nNOM=Poche\r\nLONGUEUR=40\r\nLARGEUR=20\r\nRAYON="
        "2\r\nHAUTEUR=5\r\n"
        "3D_ORI=0;40;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n");
}

// The same plate followed by a section of an unhandled family ("TYPE" + 0xE9 in Windows-1252),
// which makes the reader go through Message_Log and so let window events run.
inline QByteArray Feature_Type_Inconnu()
{
    QByteArray octets = Feature_Trois();
    octets.replace("NbFeatures=3", "NbFeatures=4");
    octets += "[FEAT4]\r\nTYPE_FEATURE=TYPE\xe9\r\nNOM=Autre\r\n";
    return octets;
}

inline void Ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size()) {
        qFatal("impossible d'écrire %s", qPrintable(chemin));
    }
}

}  // namespace brenvale::shell::test
