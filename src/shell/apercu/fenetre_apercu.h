// The 3D preview window: the wireframe of what the IGES output of the library holds, under a
// toolbar of framing commands.
#pragma once

#include <QMainWindow>
#include <memory>

#include "import/bibliotheque.h"
#include "travail.h"
#include "vue_apercu.h"

namespace brenvale::shell {

class Panneau_Features;

// The non-modal preview window: the drawing under a toolbar of framing commands.
class Fenetre_Apercu : public QMainWindow {
    Q_OBJECT

public:
    // A window of its own that deletes itself when closed.
    explicit Fenetre_Apercu(QWidget* parent = nullptr);

    // Builds the preview of the library's IGES output off the window's thread, and shows it
    // framed whole once built; meanwhile the view says it is being built. A library given while
    // another is being built replaces it.
    void Montre_Bibliotheque(const Bibliotheque_Feature& bibliotheque);
    // The same for a library shared with its owner, which is then never changed in place.
    void Montre_Bibliotheque(std::shared_ptr<const Bibliotheque_Feature> bibliotheque);
    // Waits for the preview being built and shows it; returns at once when none is. For tests.
    void Attends();
    bool En_Construction() const { return construction_.En_Cours(); }

    Vue_Apercu* vue() const { return vue_; }
    // The list of features beside the drawing.
    Panneau_Features* panneau() const { return panneau_; }

private:
    void Construit(std::shared_ptr<const Bibliotheque_Feature> bibliotheque);

    Travail construction_{nullptr};
    // The library given while another was being built: built next.
    std::shared_ptr<const Bibliotheque_Feature> suivante_;
    Vue_Apercu* vue_ = nullptr;
    Panneau_Features* panneau_ = nullptr;
};

}  // namespace brenvale::shell
