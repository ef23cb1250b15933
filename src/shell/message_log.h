// The log panel: short progress and error lines printed from the top, no history, no scrolling.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

namespace brenvale::shell {

class MessageLOG : public QWidget {
    Q_OBJECT

public:
    explicit MessageLOG(QWidget* parent = nullptr);

    // Wipes the panel and puts the print position back at the top.
    void Efface_Log();
    // Wipes the panel and prints `texte` as its first line.
    void Affiche_Message(const QString& texte);
    // Wipes the panel, lets pending window events run, then prints `texte` as its first line.
    void Message_Log(const QString& texte);
    // Prints `texte` under the previous lines; a panel already full is wiped first.
    void Ajoute_Log(const QString& texte);

    // The lines on the panel now, top first.
    const QStringList& lignes() const { return lignes_; }
    // Where the next line will start, in pixels from the top.
    int position_verticale() const { return position_y_; }
    // How far one printed line moves the print position.
    int hauteur_ligne() const;
    // The persistent drawing the panel shows.
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void Imprime(const QString& texte);
    void Ajuste_Image();

    QImage image_;
    int position_y_ = 0;
    QStringList lignes_;
};

}  // namespace brenvale::shell
