// Everything that waits on the user in a modal window goes through this interface, so that tests
// can answer in place of a person.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QMessageBox;
class QWidget;

namespace brenvale::shell {

class Dialogues {
public:
    virtual ~Dialogues() = default;
    // Asks for an existing file to read, starting in folder `dossier` (the empty text: the
    // dialog's own choice); `filtre` in Qt's form ("Fichier FEATURE (*.feat)"). Returns the empty
    // text when the user cancels.
    virtual QString ouvrir_fichier(QWidget* parent, const QString& filtre,
                                   const QString& dossier) = 0;
    // Asks for a file to write, proposing `propose` (a path: its folder is where the dialog
    // starts, its name the name offered). Returns the empty text when the user cancels.
    virtual QString enregistrer_fichier(QWidget* parent, const QString& filtre,
                                        const QString& propose) = 0;
    // Shows `texte` in a message box and returns once the user has closed it.
    virtual void message(QWidget* parent, const QString& texte) = 0;
    // Asks `texte` with one button per choice; returns the index of the choice made. Closing the
    // box without choosing (Escape) makes the first choice.
    virtual int question(QWidget* parent, const QString& texte, const QStringList& choix) = 0;
};

// The real dialogs: Qt's file dialogs and a message box from Cree_Boite_Message. Once a dialog is
// closed, the window it was opened over has the keyboard again, whatever the window manager did
// with it meanwhile.
class Dialogues_Qt final : public Dialogues {
public:
    QString ouvrir_fichier(QWidget* parent, const QString& filtre, const QString& dossier) override;
    QString enregistrer_fichier(QWidget* parent, const QString& filtre,
                                const QString& propose) override;
    void message(QWidget* parent, const QString& texte) override;
    int question(QWidget* parent, const QString& texte, const QStringList& choix) override;
};

// Dialogs for a run that no one watches (the window's pictures made for the documentation): a
// file dialog answers as cancelled, a question with its first choice, and a message box is
// printed on standard error.
class Dialogues_Sans_Fenetre final : public Dialogues {
public:
    QString ouvrir_fichier(QWidget* parent, const QString& filtre, const QString& dossier) override;
    QString enregistrer_fichier(QWidget* parent, const QString& filtre,
                                const QString& propose) override;
    void message(QWidget* parent, const QString& texte) override;
    int question(QWidget* parent, const QString& texte, const QStringList& choix) override;
};

// Gives the keyboard back to the window of `parent` (nothing for nullptr): made active and its
// focused control focused again.
void Rend_Le_Clavier(QWidget* parent);

// The system's message box: `texte`, one OK button, no icon, the application title as caption.
std::unique_ptr<QMessageBox> Cree_Boite_Message(QWidget* parent, const QString& texte);
// The question box: `texte`, one button per choice in order, the first by default and for Escape,
// a question icon, the application title as caption.
std::unique_ptr<QMessageBox> Cree_Question(QWidget* parent, const QString& texte,
                                           const QStringList& choix);
// The index in the choices of Cree_Question of the button that closed `boite`: 0 when none did.
int Choix_Fait(const QMessageBox& boite);

}  // namespace brenvale::shell
