// The log panel: every line of the session, until the user clears it. A read-only text view that
// scrolls both ways (lines are never wrapped nor cut), selects and copies, and always shows the
// newest line. Each command's lines start under a thin separator; problem lines are red. Within
// one command, the lines of one kind past the first 50 are counted, not printed, and one line
// closes the kind ("… et 12 024 autre(s) : voir Aperçu 3D"): a big plate's thousands of lines
// of one kind would bury the rest, and the preview's list holds every one.
#pragma once

#include <QHash>
#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

#include "base/messagerie.h"

namespace brenvale::shell {

// How many lines of one kind a command prints before it counts the rest.
inline constexpr int Lignes_Par_Genre = 50;

// The line that closes a kind of which `restantes` lines were counted, not printed.
QString Ligne_Restantes(int restantes);

class MessageLOG : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MessageLOG(QWidget* parent = nullptr);

    // Empties the log (RAZ Log).
    void Efface_Log();
    // Starts a new command's lines: a separator under the earlier ones (none on an empty log),
    // then `texte`.
    void Affiche_Message(const QString& texte);
    // Prints `texte` under the previous lines, in red: the reader's line for a feature type it
    // does not handle. Nothing is wiped.
    void Message_Log(const QString& texte);
    // Prints `texte` under the previous lines.
    void Ajoute_Log(const QString& texte);
    // Prints `texte` under the previous lines, in red when its severity is a problem. A line of
    // kind `genre` (not empty) past the command's first Lignes_Par_Genre of that kind is counted
    // instead.
    void Ajoute_Ligne(const QString& texte, Gravite gravite, const QString& genre = {});
    // Counts a line of kind `genre` (not empty) and tells whether it is to be printed: false
    // once the command has printed Lignes_Par_Genre of that kind. Ajoute_Ligne counts by itself;
    // this is for a caller that would rather not build the text of a line that is not printed.
    bool Compte_Ligne(const QString& genre, Gravite gravite);
    // Prints `texte` as a line already counted by Compte_Ligne.
    void Imprime_Ligne(const QString& texte, Gravite gravite);
    // Closes each kind whose lines were counted with its Ligne_Restantes, in the order the kinds
    // came, and starts counting anew. The command's work has ended; a new command closes them too.
    void Clot_Genres();
    // Starts counting anew without closing the kinds counted: the command's work was cancelled,
    // and the lines it did not print are nowhere else either.
    void Oublie_Genres();
    // Prints `texte` under the previous lines, in red.
    void Ajoute_Probleme(const QString& texte);

    // Every line since the log was last emptied, oldest first (separators are not lines).
    const QStringList& lignes() const { return lignes_; }
    // The lines of the last command: those after the last separator.
    QStringList lignes_derniere_commande() const;
    // The lines printed in red.
    QStringList lignes_problemes() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void Imprime(const QString& texte, bool probleme, bool separe);

    // The kinds of the command's lines and how many of each came.
    struct Genre {
        int lignes = 0;
        bool probleme = false;
    };
    QHash<QString, Genre> genres_;
    QStringList genres_depasses_;  // the kinds past the limit, in the order they passed it
    QStringList lignes_;
    QList<bool> problemes_;   // one per line of lignes_
    int debut_commande_ = 0;  // first line of the last command in lignes_
};

// The red of the log's problem lines.
QColor Couleur_Ligne_Probleme();

}  // namespace brenvale::shell
