#include "message_log.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <utility>

namespace brenvale::shell {

namespace {

// The block state that marks the first line of a command: a separator is drawn above it.
constexpr int Debut_De_Commande = 1;

}  // namespace

QColor Couleur_Ligne_Probleme() { return QColor(190, 0, 0); }

QString Ligne_Restantes(int restantes)
{
    // Grouped by three with a space, as French writes it; a plain space, so that the line copies
    // as it reads.
    QString chiffres = QString::number(restantes);
    for (qsizetype i = chiffres.size() - 3; i > 0; i -= 3) {
        chiffres.insert(i, QLatin1Char(' '));
    }
    return QStringLiteral("… et %1 autre(s) : voir Aperçu 3D").arg(chiffres);
}

MessageLOG::MessageLOG(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("MessageLOG"));
    setReadOnly(true);
    // Read-only, but the user selects with the mouse and the keyboard (Ctrl+A) and copies.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Whole lines: a long path scrolls sideways rather than being cut or wrapped.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::StyledPanel);
}

void MessageLOG::Efface_Log()
{
    clear();
    lignes_.clear();
    problemes_.clear();
    debut_commande_ = 0;
    Oublie_Genres();
}

void MessageLOG::Oublie_Genres()
{
    genres_.clear();
    genres_depasses_.clear();
}

void MessageLOG::Affiche_Message(const QString& texte)
{
    Clot_Genres();
    debut_commande_ = static_cast<int>(lignes_.size());
    Imprime(texte, false, !lignes_.isEmpty());
}

void MessageLOG::Message_Log(const QString& texte) { Ajoute_Probleme(texte); }

void MessageLOG::Ajoute_Log(const QString& texte) { Imprime(texte, false, false); }

void MessageLOG::Ajoute_Ligne(const QString& texte, Gravite gravite, const QString& genre)
{
    if (genre.isEmpty() || Compte_Ligne(genre, gravite)) {
        Imprime_Ligne(texte, gravite);
    }
}

bool MessageLOG::Compte_Ligne(const QString& genre, Gravite gravite)
{
    Genre& g = genres_[genre];
    if (++g.lignes <= Lignes_Par_Genre) {
        return true;
    }
    if (g.lignes == Lignes_Par_Genre + 1) {
        g.probleme = gravite == Gravite::Probleme;
        genres_depasses_.append(genre);
    }
    return false;
}

void MessageLOG::Imprime_Ligne(const QString& texte, Gravite gravite)
{
    Imprime(texte, gravite == Gravite::Probleme, false);
}

void MessageLOG::Clot_Genres()
{
    for (const QString& genre : std::as_const(genres_depasses_)) {
        const Genre& g = genres_.value(genre);
        Imprime(Ligne_Restantes(g.lignes - Lignes_Par_Genre), g.probleme, false);
    }
    Oublie_Genres();
}

void MessageLOG::Ajoute_Probleme(const QString& texte) { Imprime(texte, true, false); }

QStringList MessageLOG::lignes_derniere_commande() const { return lignes_.mid(debut_commande_); }

QStringList MessageLOG::lignes_problemes() const
{
    QStringList rouges;
    for (qsizetype i = 0; i < lignes_.size(); ++i) {
        if (problemes_[i]) {
            rouges << lignes_[i];
        }
    }
    return rouges;
}

void MessageLOG::Imprime(const QString& texte, bool probleme, bool separe)
{
    QTextCursor curseur(document());
    curseur.movePosition(QTextCursor::End);
    QTextCharFormat format;
    if (probleme) {
        format.setForeground(Couleur_Ligne_Probleme());
    }
    if (!lignes_.isEmpty()) {
        curseur.insertBlock(QTextBlockFormat(), format);
    } else {
        curseur.setBlockCharFormat(format);
    }
    curseur.insertText(texte, format);
    if (separe) {
        curseur.block().setUserState(Debut_De_Commande);
    }
    lignes_.append(texte);
    problemes_.append(probleme);
    // The newest line in view, at the left edge where lines start.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    horizontalScrollBar()->setValue(0);
}

void MessageLOG::paintEvent(QPaintEvent* evenement)
{
    QPlainTextEdit::paintEvent(evenement);
    // A thin line above the first line of each command after the first.
    QPainter peintre(viewport());
    peintre.setPen(palette().color(QPalette::Mid));
    const QPointF decalage = contentOffset();
    for (QTextBlock bloc = firstVisibleBlock(); bloc.isValid(); bloc = bloc.next()) {
        const QRectF place = blockBoundingGeometry(bloc).translated(decalage);
        if (place.top() > evenement->rect().bottom()) {
            break;
        }
        if (bloc.userState() == Debut_De_Commande) {
            const int y = static_cast<int>(place.top());
            peintre.drawLine(0, y, viewport()->width(), y);
        }
    }
}

}  // namespace brenvale::shell
