/*
 * Wraps an Open CASCADE IGES reader behind a private state, so that tests can load a file, list
 * the reader's fail-level checks, look entities up by DE number and transfer one entity or all
 * roots to measure the shapes built. The constructor loads the file and keeps its IGES model, and
 * every later query goes through that model. Each transfer first clears earlier shapes and hands
 * the process-wide transfer actor this model, then appends the transfer's fails to a list that
 * grows across calls. Measuring counts faces and edges, sums their areas and lengths and takes a
 * bounding box.
 */
#include "support/occt/relecture_occt.h"

#include <stdexcept>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESDimen_GeneralNote.hxx>
#include <IGESToBRep_Actor.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <gp_Pnt.hxx>

namespace brenvale::test {

namespace {

// "DE n: message" for every fail of the iterator; entity number 0 stands for the file as a whole.
void Ajoute_Echecs(const Interface_CheckIterator& liste, const Handle(IGESData_IGESModel) & modele,
                   std::vector<std::string>& echecs)
{
    // The iterator's Number is the entity's 1-based position in the model, not its DE number; DNum
    // converts it, and a number of 0 or past NbEntities keeps the "global" origin.
    for (liste.Start(); liste.More(); liste.Next()) {
        const Handle(Interface_Check)& controle = liste.Value();
        const Standard_Integer numero = liste.Number();
        std::string origine = "global";
        if (numero > 0 && !modele.IsNull() && numero <= modele->NbEntities()) {
            origine = "DE " + std::to_string(modele->DNum(modele->Entity(numero)));
        }
        // Check messages are indexed from 1, and only fails are kept; warnings are left out.
        for (Standard_Integer i = 1; i <= controle->NbFails(); ++i) {
            echecs.push_back(origine + ": " + controle->CFail(i));
        }
    }
}

// A null shape gives a measure with Transferee false and every value zero.
Mesure_Entite Mesure_Forme(const TopoDS_Shape& forme)
{
    Mesure_Entite mesure;
    if (forme.IsNull()) {
        return mesure;
    }
    mesure.Transferee = true;
    // TopExp_Explorer visits each occurrence, so a face or edge shared by several parents is
    // counted once per parent.
    for (TopExp_Explorer e(forme, TopAbs_FACE); e.More(); e.Next()) {
        ++mesure.Nb_Faces;
    }
    for (TopExp_Explorer e(forme, TopAbs_EDGE); e.More(); e.Next()) {
        ++mesure.Nb_Aretes;
    }
    // Area and length are only computed when there are faces or edges to sum; otherwise they stay
    // 0.
    if (mesure.Nb_Faces > 0) {
        GProp_GProps surface;
        BRepGProp::SurfaceProperties(forme, surface);
        mesure.Aire = surface.Mass();
    }
    if (mesure.Nb_Aretes > 0) {
        GProp_GProps lineaire;
        BRepGProp::LinearProperties(forme, lineaire);
        mesure.Longueur = lineaire.Mass();
    }
    Bnd_Box boite;
    // With triangulation and shape tolerance both off, the box comes from the exact geometry and
    // is not widened by tolerances.
    BRepBndLib::AddOptimal(forme, boite, Standard_False, Standard_False);
    // A void box leaves Vide true and all six bounds at 0.
    if (!boite.IsVoid()) {
        mesure.Boite.Vide = false;
        boite.Get(mesure.Boite.X_Min, mesure.Boite.Y_Min, mesure.Boite.Z_Min, mesure.Boite.X_Max,
                  mesure.Boite.Y_Max, mesure.Boite.Z_Max);
    }
    return mesure;
}

}  // namespace

// The reader, its model cast to an IGES model, and the transfer fails gathered by every Mesure
// call so far.
struct Relecture_OCCT::Etat {
    IGESControl_Reader lecteur;
    Handle(IGESData_IGESModel) modele;
    std::vector<std::string> echecs_transfert;

    Handle(IGESData_IGESEntity) Entite(std::int32_t de) const
    {
        if (de < 1 || de % 2 == 0) {
            return nullptr;
        }
        const Standard_Integer numero = (de + 1) / 2;
        if (numero > modele->NbEntities()) {
            return nullptr;
        }
        Handle(IGESData_IGESEntity) entite = modele->Entity(numero);
        return modele->DNum(entite) == de ? entite : nullptr;
    }

    // Open CASCADE keeps one IGES transfer actor for the whole process, and it takes its
    // precision (the Global section's resolution) from the last model loaded. Two readings alive
    // at once would transfer with each other's precision: hand it our model before each transfer.
    void Prepare_Transfert()
    {
        // Clearing the earlier shapes makes NbShapes and OneShape after the transfer see only this
        // transfer's result.
        lecteur.ClearShapes();
        const Handle(IGESToBRep_Actor) acteur =
            Handle(IGESToBRep_Actor)::DownCast(lecteur.WS()->TransferReader()->Actor());
        if (!acteur.IsNull()) {
            acteur->SetModel(modele);
        }
    }

    void Note_Echecs_Transfert()
    {
        // Appended and never cleared, so Echecs_Transfert holds the fails of every transfer since
        // construction.
        Ajoute_Echecs(lecteur.WS()->TransferReader()->LastCheckList(), modele, echecs_transfert);
    }
};

// Throws when the file cannot be loaded or does not yield an IGES model.
Relecture_OCCT::Relecture_OCCT(const std::filesystem::path& fichier)
    : etat_(std::make_unique<Etat>())
{
    // The reader's progress lines ("Total number of loaded entities") would bury the test output;
    // its checks are read from the check lists instead.
    static const bool silence = [] {
        // The static initialiser runs once per process, and removing the stream printers silences
        // every later Open CASCADE message on the default messenger as well, not only this
        // reader's.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        return true;
    }();
    (void)silence;
    // A file without entities loads as "void": still a file the reader accepted.
    const IFSelect_ReturnStatus statut = etat_->lecteur.ReadFile(fichier.string().c_str());
    // Any status other than done or void is taken as a file the reader cannot load.
    if (statut != IFSelect_RetDone && statut != IFSelect_RetVoid) {
        throw std::runtime_error("Open CASCADE ne peut pas lire " + fichier.string());
    }
    etat_->modele = Handle(IGESData_IGESModel)::DownCast(etat_->lecteur.Model());
    if (etat_->modele.IsNull()) {
        throw std::runtime_error("pas de modèle IGES pour " + fichier.string());
    }
}

Relecture_OCCT::~Relecture_OCCT() = default;

std::vector<std::string> Relecture_OCCT::Echecs_Lecture() const
{
    std::vector<std::string> echecs;
    // Passing true asks the work session for its complete check list of the loaded model; nothing
    // is transferred.
    Ajoute_Echecs(etat_->lecteur.WS()->ModelCheckList(Standard_True), etat_->modele, echecs);
    return echecs;
}

const std::vector<std::string>& Relecture_OCCT::Echecs_Transfert() const
{
    return etat_->echecs_transfert;
}

int Relecture_OCCT::Nb_Entites() const { return etat_->modele->NbEntities(); }

std::vector<std::int32_t> Relecture_OCCT::DE_Du_Type(int type) const
{
    std::vector<std::int32_t> numeros;
    // Walks the model in position order, so the DE numbers come out ascending, in file order.
    for (Standard_Integer i = 1; i <= etat_->modele->NbEntities(); ++i) {
        const Handle(IGESData_IGESEntity) entite = etat_->modele->Entity(i);
        if (entite->TypeNumber() == type) {
            numeros.push_back(etat_->modele->DNum(entite));
        }
    }
    return numeros;
}

int Relecture_OCCT::Type(std::int32_t de) const
{
    const Handle(IGESData_IGESEntity) entite = etat_->Entite(de);
    // An invalid or unmatched DE number gives type 0 rather than an error.
    return entite.IsNull() ? 0 : entite->TypeNumber();
}

Note_Lue Relecture_OCCT::Note(std::int32_t de) const
{
    const Handle(IGESDimen_GeneralNote) note =
        Handle(IGESDimen_GeneralNote)::DownCast(etat_->Entite(de));
    // Anything that is not a general note, or a note without strings, throws.
    if (note.IsNull() || note->NbStrings() < 1) {
        throw std::out_of_range("pas de note au DE " + std::to_string(de));
    }
    // The start point of the first string, with the entity's transformation matrix applied.
    const gp_Pnt p = note->TransformedStartPoint(1);
    return {note->Text(1)->ToCString(), p.X(), p.Y(), p.Z()};
}

Mesure_Entite Relecture_OCCT::Mesure(std::int32_t de)
{
    const Handle(IGESData_IGESEntity) entite = etat_->Entite(de);
    if (entite.IsNull()) {
        throw std::out_of_range("pas d'entité au DE " + std::to_string(de));
    }
    etat_->Prepare_Transfert();
    etat_->lecteur.TransferEntity(entite);
    etat_->Note_Echecs_Transfert();
    // When nothing was built, the result is a default measure with Transferee false.
    if (etat_->lecteur.NbShapes() == 0) {
        return {};
    }
    // When the transfer gave several shapes, OneShape gathers them into one compound, so the
    // measure is taken over all of them.
    return Mesure_Forme(etat_->lecteur.OneShape());
}

Mesure_Entite Relecture_OCCT::Mesure_Racines()
{
    etat_->Prepare_Transfert();
    etat_->lecteur.TransferRoots();
    etat_->Note_Echecs_Transfert();
    if (etat_->lecteur.NbShapes() == 0) {
        return {};
    }
    return Mesure_Forme(etat_->lecteur.OneShape());
}

std::vector<std::string> Echecs_Lecture_IGES(const std::filesystem::path& fichier)
{
    // The reader is a temporary, destroyed as soon as its fails are copied out.
    return Relecture_OCCT(fichier).Echecs_Lecture();
}

}  // namespace brenvale::test
