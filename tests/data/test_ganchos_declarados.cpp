// The registry of hooks: which required hooks are empty is read when asked, not when declared; an
// optional hook never counts; declaring a name again replaces it rather than listing it twice.
#include "data/ganchos_declarados.h"

#include <gtest/gtest.h>

namespace {

// The registry is program-wide: only this test's names are looked at.
std::string Propios(const QStringList& Nombres) {
  QStringList l;
  for (const QString& n : Nombres)
    if (n.startsWith(QLatin1String("PruebaRegistro."))) l << n;
  return l.join(QStringLiteral(", ")).toStdString();
}

std::string PropiosDeclarados() {
  QStringList l;
  for (const TDeclaracionGancho& g : GanchosDeclarados()) l << g.Nombre;
  return Propios(l);
}

std::string Lista(const QStringList& l) { return l.join(QStringLiteral(", ")).toStdString(); }

}  // namespace

TEST(GanchosDeclarados, LosRequeridosVaciosSeLeenAlPreguntarYEnOrden) {
  bool zeta = false, alfa = false, lleno = true, opcional = false;
  DeclararGancho("PruebaRegistro.Zeta", TNecesidadGancho::Requerido, [&] { return zeta; });
  DeclararGancho("PruebaRegistro.Alfa", TNecesidadGancho::Requerido, [&] { return alfa; });
  DeclararGancho("PruebaRegistro.Lleno", TNecesidadGancho::Requerido, [&] { return lleno; });
  DeclararGancho("PruebaRegistro.Opcional", TNecesidadGancho::Opcional, [&] { return opcional; });
  DeclararGancho("PruebaRegistro.SinPrueba", TNecesidadGancho::Requerido, {});

  struct Caso {
    const char* Paso;
    std::function<void()> Cambio;
    QStringList Vacios;
  };
  const Caso casos[] = {
      {"al declarar (el opcional vacío no cuenta)", [] {},
       {"PruebaRegistro.Alfa", "PruebaRegistro.SinPrueba", "PruebaRegistro.Zeta"}},
      {"instalado uno", [&] { zeta = true; }, {"PruebaRegistro.Alfa", "PruebaRegistro.SinPrueba"}},
      {"vaciado otro", [&] { lleno = false; },
       {"PruebaRegistro.Alfa", "PruebaRegistro.Lleno", "PruebaRegistro.SinPrueba"}},
      {"redeclarado como opcional",
       [] { DeclararGancho("PruebaRegistro.SinPrueba", TNecesidadGancho::Opcional, {}); },
       {"PruebaRegistro.Alfa", "PruebaRegistro.Lleno"}},
      {"redeclarado como requerido",
       [] { DeclararGancho("PruebaRegistro.Opcional", TNecesidadGancho::Requerido, [] { return false; }); },
       {"PruebaRegistro.Alfa", "PruebaRegistro.Lleno", "PruebaRegistro.Opcional"}},
  };
  for (const Caso& c : casos) {
    c.Cambio();
    EXPECT_EQ(Propios(GanchosRequeridosVacios()), Lista(c.Vacios)) << c.Paso;
  }
  EXPECT_EQ(PropiosDeclarados(), Lista({"PruebaRegistro.Alfa", "PruebaRegistro.Lleno", "PruebaRegistro.Opcional",
                                        "PruebaRegistro.SinPrueba", "PruebaRegistro.Zeta"}));
  // The tests above read this test's locals: none may outlive it in the registry.
  for (const char* n : {"PruebaRegistro.Alfa", "PruebaRegistro.Lleno", "PruebaRegistro.Opcional", "PruebaRegistro.SinPrueba",
                        "PruebaRegistro.Zeta"})
    DeclararGancho(QLatin1String(n), TNecesidadGancho::Opcional, {});
}
