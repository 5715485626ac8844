#include "kit/ulavarropas.h"

#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"
#include "kit/uformbase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QString AdvertenciaLavarropas() {
  return QStringLiteral("ATENCIÓN: se borran TODOS los datos de la(s) empresa(s). Este procedimiento no tiene vuelta "
                        "atras. \nRecuerde hacer una copia de seguridad de los datos primero.\n\n"
                        "Escriba la palabra CONFIRMO en mayúsculas para elimiar todos los datos.");
}

TfrmLavarropas::TfrmLavarropas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLavarropas"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Borrar datos"));
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(10, 10, 10, 10);
  columna->setSpacing(10);
  columna->setSizeConstraint(QLayout::SetFixedSize);
  Label1 = new QLabel(AdvertenciaLavarropas(), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(420);
  columna->addWidget(Label1);
  chkBorrarConfiguracion = new QCheckBox(QStringLiteral("Borrar Configuración"), this);
  chkBorrarConfiguracion->setObjectName(QStringLiteral("chkBorrarConfiguracion"));
  columna->addWidget(chkBorrarConfiguracion);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  columna->addWidget(Edit1);
  Button1 = new TBCButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setText(QStringLiteral("OK"));
  Button1->setEnabled(false);
  Button1->setMinimumHeight(36);
  AplicarTemaBCButton(Button1);
  columna->addWidget(Button1);

  connect(Edit1, &QLineEdit::textChanged, this, &TfrmLavarropas::Edit1Change);
  connect(Edit1, &QLineEdit::returnPressed, this, &TfrmLavarropas::Button1Click);
  connect(Button1, &QAbstractButton::clicked, this, &TfrmLavarropas::Button1Click);
  AplicarTemaFormulario(this);
}

void TfrmLavarropas::Edit1Change() { Button1->setEnabled(!Edit1->text().isEmpty()); }

void TfrmLavarropas::Button1Click() { done(mrOk); }
