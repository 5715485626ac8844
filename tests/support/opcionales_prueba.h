#pragma once
// The line editor's data over any sale fixture: the pizza ("600") gets a third option ("200",
// beside the fixture's "100" and "700") and two add-ons ("300" and "800"), the products' family
// exists so the options' join finds them, and the local comments table is there. Header-only.

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>

template <class Base>
class ConOpcionales : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    QString error;
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Familias"),
                              Modelo::SentenciaCrearTablaDesdeModelo(
                                  QStringLiteral("Familias"), QString::fromUtf8(DocumentoModelo(QStringLiteral("Familias")))),
                              error))
        << error.toStdString();
    this->Ejecutar(QStringLiteral("INSERT INTO Familias (id, sfamilia, iorden) VALUES "
                                  "('44444444-0000-0000-0000-000000000001', 'GENERAL', 1)"));
    this->Ejecutar(QStringLiteral("INSERT INTO Productosextendido (id, stipoextendido, idproducto, idproductoextendido, "
                                  "rcantidad, bactivo) VALUES ('55555555-0000-0000-0000-000000000200', 'O', '%1', '%2', 1, 'T'), "
                                  "('55555555-0000-0000-0000-000000000300', 'A', '%3', '%2', 1, 'T'), "
                                  "('55555555-0000-0000-0000-000000000800', 'A', '%4', '%2', 1, 'T')")
                       .arg(Base::IdProducto(QStringLiteral("200")), Base::IdProducto(QStringLiteral("600")),
                            Base::IdProducto(QStringLiteral("300")), Base::IdProducto(QStringLiteral("800"))));
    ASSERT_TRUE(CrearTablaComentarios());
  }

  // The three options of the pizza in one group (SQL texts: 'Bebidas' or NULL) with their bounds.
  void Agrupar(const char* Grupo, const char* Minimo, const char* Maximo) {
    this->Ejecutar(QStringLiteral("UPDATE Productos SET sAgruparPor = %1, iCantMinimaOpcionales = %2, "
                                  "iCantMaximaOpcionales = %3 WHERE scodproducto IN ('100', '200', '700')")
                       .arg(QString::fromLatin1(Grupo), QString::fromLatin1(Minimo), QString::fromLatin1(Maximo)));
  }
};
