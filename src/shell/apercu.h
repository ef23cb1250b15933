// The 3D preview window: the wireframe of what the IGES output of the library holds, under a
// toolbar of framing commands.
#pragma once

#include <QMainWindow>

#include "import/bibliotheque.h"
#include "vue_apercu.h"

namespace brenvale::shell {

// The non-modal preview window: the drawing under a toolbar of framing commands.
class Fenetre_Apercu : public QMainWindow {
    Q_OBJECT

public:
    // A window of its own that deletes itself when closed.
    explicit Fenetre_Apercu(QWidget* parent = nullptr);

    // Builds the preview of the library's IGES output and shows it framed whole.
    void Montre_Bibliotheque(const Bibliotheque_Feature& bibliotheque);

    Vue_Apercu* vue() const { return vue_; }

private:
    Vue_Apercu* vue_ = nullptr;
};

}  // namespace brenvale::shell
