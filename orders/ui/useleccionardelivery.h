#pragma once
// The rider selection: a plain dialog "Delivery" with the rider combo "Delivery (moto):" and the
// comment "Observación:", shown when a delivery order is made at the sale screen and when the
// delivery board changes an order's comment and rider.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class TMemTable;

class TfrmSeleccionarDelivery : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSeleccionarDelivery(QWidget* parent = nullptr);

  // Fills the combo with every rider of the table (active or not, from its first row): the text
  // "sCodDelivery - sApellido sNombre", carrying the id. The item of idDelivery is selected, the
  // first one when none matches; idDelivery then becomes the selected item's id. With an empty
  // table the combo stays empty and idDelivery unchanged.
  void Preparar(TMemTable& Delivery);

  QString idDelivery;
  QString Observacion;

  QComboBox* cbDelivery = nullptr;
  QLineEdit* edtObservacion = nullptr;
};

// Shows the rider selection over the rider table with the given rider id and comment; true when
// the operator confirmed with "OK", and then both hold the choice (unchanged on "Cancelar").
// Registers the screen "seleccionardelivery" / "Seleccionar Delivery (moto)" while it is open and
// "main" / "Main" after.
bool SeleccionarDelivery(TMemTable& Delivery, QString& IdDelivery, QString& Observacion);
