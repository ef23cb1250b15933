// The about box: title, version, a picture and the disclaimer of warranty.
#pragma once

#include <QDialog>

class QLabel;

namespace brenvale::shell {

class frmAbout : public QDialog {
    Q_OBJECT

public:
    // A fixed, non-modal window that deletes itself when closed, so that every showing after a
    // close loads it again.
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Warranty = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

// The disclaimer shown in the about box.
QString Texte_Garantie();

}  // namespace brenvale::shell
