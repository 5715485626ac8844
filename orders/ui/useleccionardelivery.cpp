// The rider selection dialog.
#include "orders/ui/useleccionardelivery.h"

#include "kit/MostrovaHeader.h"
#include "kit/uformbase.h"
#include "data/globales.h"
#include "kit/uventanas.h"
#include "platform/memtable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both fields are written as the operator works, through the two handlers connected below, so
// idDelivery and Observacion are current whichever way the dialog closes; whether they count is
// decided by the caller from the result of done.
TfrmSeleccionarDelivery::TfrmSeleccionarDelivery(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSeleccionarDelivery"));
  setWindowTitle(QStringLiteral("Delivery"));
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  cbDelivery = new QComboBox(this);
  cbDelivery->setObjectName(QStringLiteral("cbDelivery"));
  edtObservacion = new QLineEdit(this);
  edtObservacion->setObjectName(QStringLiteral("edtObservacion"));
  campos->addRow(QStringLiteral("Delivery (moto):"), cbDelivery);
  campos->addRow(QStringLiteral("Observación:"), edtObservacion);
  raiz->addLayout(campos);
  auto* botones = new QDialogButtonBox(this);
  auto* ok = botones->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  raiz->addWidget(botones);
  connect(botones, &QDialogButtonBox::accepted, this, [this] { done(mrOk); });
  connect(botones, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
  // Clearing the combo reports index -1, which is skipped so that the last rider id is kept
  // instead of being replaced by an empty one.
  connect(cbDelivery, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) idDelivery = cbDelivery->itemData(i).toString();
  });
  // textEdited fires for typing but not for setText, so Preparar can fill the edit without this
  // handler running.
  connect(edtObservacion, &QLineEdit::textEdited, this, [this](const QString& t) { Observacion = t; });
}

void TfrmSeleccionarDelivery::Preparar(TMemTable& Delivery) {
  edtObservacion->setText(Observacion);
  const QString dado = idDelivery;
  // Blocked until the function returns: the first addItem would otherwise make row 0 current and
  // overwrite idDelivery through the handler. This is also why idDelivery is assigned by hand at
  // the end.
  QSignalBlocker bloqueo(cbDelivery);
  cbDelivery->clear();
  if (!Delivery.Active() || Delivery.IsEmpty()) return;
  // The table belongs to the caller, so its record number is kept and restored after the walk.
  const int marca = Delivery.RecNo();
  int elegido = 0;
  for (Delivery.First(); !Delivery.Eof(); Delivery.Next()) {
    const QString id = Delivery.FieldByName(QStringLiteral("id")).AsString();
    cbDelivery->addItem(Delivery.FieldByName(QStringLiteral("sCodDelivery")).AsString() + QStringLiteral(" - ") +
                            Delivery.FieldByName(QStringLiteral("sApellido")).AsString() + QLatin1Char(' ') +
                            Delivery.FieldByName(QStringLiteral("sNombre")).AsString(),
                        id);
    // The row just added is count() - 1: with ids 4, 7, 9 and a given id of 7, the count is 2 at
    // the match and row 1 is chosen. If an id repeats, the last one wins.
    if (!dado.isEmpty() && id == dado) elegido = cbDelivery->count() - 1;
  }
  Delivery.MoverA(marca);
  cbDelivery->setCurrentIndex(elegido);
  idDelivery = cbDelivery->itemData(elegido).toString();
}

bool SeleccionarDelivery(TMemTable& Delivery, QString& IdDelivery, QString& Observacion) {
  TfrmSeleccionarDelivery v;
  AplicarTemaFormulario(&v);
  v.idDelivery = IdDelivery;
  v.Observacion = Observacion;
  v.Preparar(Delivery);
  RegistrarVistaPantalla(QStringLiteral("seleccionardelivery"), QStringLiteral("Seleccionar Delivery (moto)"));
  // The dialog works on its own copies, and the caller's strings are assigned only after mrOk.
  const bool ok = EjecutarModal(v) == mrOk;
  if (ok) {
    IdDelivery = v.idDelivery;
    Observacion = v.Observacion;
  }
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
  return ok;
}
