// The status bar's part of the work that runs beside a window: what it does, how far it has gone
// and "Annuler". Shown while the work runs, hidden otherwise.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

namespace brenvale::shell {

class Travail;

class Affichage_Travail final : public QObject {
    Q_OBJECT

public:
    // Puts its label, bar and button into `barre`, and follows `travail`, which must outlive it.
    Affichage_Travail(QStatusBar& barre, Travail& travail);

    // Shows the work's name, its step and its progress now (also done a few times a second
    // while it runs).
    void Met_A_Jour();
    // A few words shown after the step while the work runs ("fermeture à la fin"); the empty
    // text for none. Cleared when the work ends.
    void Precise(const QString& note);

    QLabel* etape() const { return etape_; }
    QProgressBar* barre_progression() const { return barre_progression_; }
    QPushButton* bouton_annuler() const { return bouton_annuler_; }

signals:
    // The user chose "Annuler"; the work has been asked to stop.
    void Annulation();

private:
    Travail& travail_;
    QLabel* etape_;
    QProgressBar* barre_progression_;
    QPushButton* bouton_annuler_;
    QTimer* minuterie_;
    QString note_;
};

// What the status bar says of a work: its name, then its step or that it is being cancelled
// ("Relecture : contrôle…", "Écriture : annulation…"), then `note` in brackets.
QString Texte_Travail(const QString& nom, const QString& etape, bool annulee, const QString& note);

}  // namespace brenvale::shell
