/*
 * Shows a Travail's progress in a status bar. The constructor adds a label, a hidden progress bar
 * and a hidden cancel button, and links the work's Debut and Fin signals so they show and hide
 * them. While the work runs, a 50 ms timer calls Met_A_Jour, which reads the work's progression,
 * builds the label with Texte_Travail and sets the bar. Precise stores a note that Met_A_Jour
 * appends until Fin clears it. The cancel button asks the work to stop, refreshes the display at
 * once and emits Annulation.
 */
#include "affichage_travail.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "travail.h"

namespace brenvale::shell {

namespace {

// How often the bar reads the progress of the running work.
constexpr int Periode_Ms = 50;

}  // namespace

QString Texte_Travail(const QString& nom, const QString& etape, bool annulee, const QString& note)
{
    QString texte = nom;
    if (annulee) {
        texte += QStringLiteral(" : annulation…");
    } else if (!etape.isEmpty() && etape != nom) {
        texte += QStringLiteral(" : ") + etape.toLower() + QStringLiteral("…");
    } else {
        texte += QStringLiteral("…");
    }
    if (!note.isEmpty()) {
        texte += QStringLiteral(" (") + note + QStringLiteral(")");
    }
    return texte;
}

// The status bar is the parent of this object and of the three widgets, so they live as long as
// the bar; the timer is parented to this object.
Affichage_Travail::Affichage_Travail(QStatusBar& barre, Travail& travail)
    : QObject(&barre),
      travail_(travail),
      etape_(new QLabel(&barre)),
      barre_progression_(new QProgressBar(&barre)),
      bouton_annuler_(new QPushButton(QStringLiteral("Annuler"), &barre)),
      minuterie_(new QTimer(this))
{
    etape_->setObjectName(QStringLiteral("etapeTravail"));
    barre_progression_->setObjectName(QStringLiteral("barreProgression"));
    barre_progression_->setMaximumWidth(160);
    barre_progression_->setTextVisible(false);
    bouton_annuler_->setObjectName(QStringLiteral("boutonAnnuler"));
    barre.addWidget(etape_, 1);
    barre.addPermanentWidget(barre_progression_);
    barre.addPermanentWidget(bouton_annuler_);
    barre_progression_->hide();
    bouton_annuler_->hide();
    minuterie_->setInterval(Periode_Ms);
    connect(minuterie_, &QTimer::timeout, this, &Affichage_Travail::Met_A_Jour);
    connect(bouton_annuler_, &QPushButton::clicked, this, [this] {
        travail_.Annule();
        // Refreshing now disables the button and shows "annulation…" without waiting up to 50 ms
        // for the next tick.
        Met_A_Jour();
        emit Annulation();
    });
    connect(&travail_, &Travail::Debut, this, [this] {
        // A busy bar until the first tick reads a progression.
        barre_progression_->setRange(0, 0);
        barre_progression_->show();
        bouton_annuler_->setEnabled(true);
        bouton_annuler_->show();
        etape_->setText(travail_.Nom());
        minuterie_->start();
    });
    connect(&travail_, &Travail::Fin, this, [this] {
        minuterie_->stop();
        barre_progression_->hide();
        bouton_annuler_->hide();
        etape_->clear();
        note_.clear();
    });
}

void Affichage_Travail::Precise(const QString& note)
{
    note_ = note;
    Met_A_Jour();
}

void Affichage_Travail::Met_A_Jour()
{
    const Progression* progression = travail_.progression();
    // With no progression to read, the display keeps what it last showed.
    if (progression == nullptr) {
        return;
    }
    // Once asked to stop, the work is past the point where a second request would change it.
    bouton_annuler_->setEnabled(!progression->Annulee());
    etape_->setText(Texte_Travail(travail_.Nom(), QString::fromUtf8(progression->Etape()),
                                  progression->Annulee(), note_));
    if (progression->Indeterminee()) {
        barre_progression_->setRange(0, 0);  // a busy bar: the amount is not known
        return;
    }
    // Fait is clamped to 0..1 and scaled to thousandths, truncated: 0.4237 gives 423.
    barre_progression_->setRange(0, 1000);
    barre_progression_->setValue(
        static_cast<int>(std::clamp(progression->Fait(), 0.0, 1.0) * 1000));
}

}  // namespace brenvale::shell
