#include "kit/ulistaspersonas.h"

#include "platform/dataset.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

TBusquedaLista CrearBusquedaLista(QWidget* Ventana, bool SoloActivos, std::function<void()> Mostrar) {
  TBusquedaLista b;
  b.lblBuscar = new QLabel(QStringLiteral("Filtrar por Nombre"), Ventana);
  b.lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
  b.edtBuscar = new QLineEdit(Ventana);
  b.edtBuscar->setObjectName(QStringLiteral("edtBuscar"));
  b.chkSoloActivas = new QCheckBox(QStringLiteral("Solo Activos"), Ventana);
  b.chkSoloActivas->setObjectName(QStringLiteral("chkSoloActivas"));
  b.chkSoloActivas->setChecked(SoloActivos);
  QObject::connect(b.chkSoloActivas, &QCheckBox::toggled, Ventana, [Mostrar] { Mostrar(); });
  QObject::connect(b.edtBuscar, &QLineEdit::textChanged, Ventana, [Mostrar] { Mostrar(); });
  return b;
}

std::vector<TColumnaGrilla> ColumnasListaPersonas() {
  TColumnaGrilla codigo = Columna("Codigo", "Codigo");
  codigo.Pie = TPieColumna::Cantidad;
  TColumnaGrilla activo = Columna("Activo", "Activo");
  activo.Casilla = true;
  return {codigo,
          Columna("Apellido", "Apellido"),
          Columna("Nombre", "Nombre"),
          Columna("Localidad", "Localidad"),
          Columna("Telefono", "Telefono"),
          Columna("Email", "eMail"),
          activo};
}

QStringList CamposListaPersonas() {
  return {QStringLiteral("Codigo"), QStringLiteral("Apellido"), QStringLiteral("Nombre"), QStringLiteral("Localidad"),
          QStringLiteral("Telefono"), QStringLiteral("Email"), QStringLiteral("Activo")};
}

void EnlazarFilasLista(TGrillaConPie* Grilla, TDataSet& Datos, std::function<void()> Editar) {
  QObject::connect(Grilla, &QAbstractItemView::clicked, Grilla,
                   [&Datos](const QModelIndex& i) { Datos.MoverA(i.row()); });
  QObject::connect(Grilla, &QAbstractItemView::doubleClicked, Grilla, [&Datos, Editar](const QModelIndex& i) {
    Datos.MoverA(i.row());
    Editar();
  });
}

void ElegirColumnaBusqueda(const TGrillaConPie& Grilla, int Posicion, QString& Columna, QLabel& Etiqueta) {
  const TColumnaGrilla* c = Grilla.ColumnaVisible(Posicion);
  if (!c) return;
  Columna = c->Campo;
  Etiqueta.setText(QStringLiteral("Filtrar por ") + c->Titulo);
}
