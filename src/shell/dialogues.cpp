#include "dialogues.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>

#include "identite.h"

namespace brenvale::shell {

namespace {

// Runs `dialogue` and gives the keyboard back to `parent` once it is closed: after a nested
// dialog (the replace question of the save dialog), some window managers leave no window
// active, and Ctrl+O or Ctrl+Q then do nothing until the user clicks.
template <typename Dialogue>
auto Puis_Rend_Le_Clavier(QWidget* parent, Dialogue&& dialogue)
{
    const QPointer<QWidget> garde(parent);
    auto resultat = dialogue();
    Rend_Le_Clavier(garde.data());
    return resultat;
}

}  // namespace

void Rend_Le_Clavier(QWidget* parent)
{
    if (parent == nullptr || !parent->window()->isVisible()) {
        return;
    }
    QWidget* fenetre = parent->window();
    fenetre->activateWindow();
    if (QWidget* focus = fenetre->focusWidget()) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

QString Dialogues_Qt::ouvrir_fichier(QWidget* parent, const QString& filtre, const QString& dossier)
{
    return Puis_Rend_Le_Clavier(
        parent, [&] { return QFileDialog::getOpenFileName(parent, QString(), dossier, filtre); });
}

// Qt's save dialog asks before an existing file is chosen; the writing itself then replaces it
// without asking again.
QString Dialogues_Qt::enregistrer_fichier(QWidget* parent, const QString& filtre,
                                          const QString& propose)
{
    QFileDialog dialogue(parent, QString(), propose, filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // A name typed without extension gets the filter's, before the dialog asks about replacing
    // a file: "bride" is checked, and written, as "bride.igs".
    // The filter's first pattern gives it: "Fichier STEP (*.stp *.step)" gives "stp".
    const qsizetype point = filtre.indexOf(QStringLiteral("*."));
    if (point >= 0) {
        qsizetype fin = point + 2;
        while (fin < filtre.size() && filtre.at(fin) != QLatin1Char(')') &&
               filtre.at(fin) != QLatin1Char(' ')) {
            ++fin;
        }
        dialogue.setDefaultSuffix(filtre.mid(point + 2, fin - point - 2));
    }
    return Puis_Rend_Le_Clavier(parent, [&] {
        if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
            return QString();
        }
        return dialogue.selectedFiles().constFirst();
    });
}

void Dialogues_Qt::message(QWidget* parent, const QString& texte)
{
    Puis_Rend_Le_Clavier(parent, [&] { return Cree_Boite_Message(parent, texte)->exec(); });
}

int Dialogues_Qt::question(QWidget* parent, const QString& texte, const QStringList& choix)
{
    return Puis_Rend_Le_Clavier(parent, [&] {
        const auto boite = Cree_Question(parent, texte, choix);
        boite->exec();
        return Choix_Fait(*boite);
    });
}

QString Dialogues_Sans_Fenetre::ouvrir_fichier(QWidget*, const QString&, const QString&)
{
    return {};
}

QString Dialogues_Sans_Fenetre::enregistrer_fichier(QWidget*, const QString&, const QString&)
{
    return {};
}

void Dialogues_Sans_Fenetre::message(QWidget*, const QString& texte)
{
    std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
}

int Dialogues_Sans_Fenetre::question(QWidget* parent, const QString& texte, const QStringList&)
{
    message(parent, texte);
    return 0;
}

std::unique_ptr<QMessageBox> Cree_Boite_Message(QWidget* parent, const QString& texte)
{
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon, Titre_Application(), texte,
                                         QMessageBox::Ok, parent);
}

std::unique_ptr<QMessageBox> Cree_Question(QWidget* parent, const QString& texte,
                                           const QStringList& choix)
{
    auto boite = std::make_unique<QMessageBox>(QMessageBox::Question, Titre_Application(), texte,
                                               QMessageBox::NoButton, parent);
    for (qsizetype i = 0; i < choix.size(); ++i) {
        QPushButton* bouton = boite->addButton(choix[i], QMessageBox::ActionRole);
        bouton->setProperty("choix", static_cast<int>(i));
        if (i == 0) {
            boite->setDefaultButton(bouton);
            boite->setEscapeButton(bouton);
        }
    }
    return boite;
}

int Choix_Fait(const QMessageBox& boite)
{
    const QAbstractButton* bouton = boite.clickedButton();
    return bouton != nullptr ? bouton->property("choix").toInt() : 0;
}

}  // namespace brenvale::shell
