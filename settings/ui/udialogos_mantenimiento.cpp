#include "settings/ui/udialogos_mantenimiento.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

QCheckBox* CasillaMantenimiento(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* c = new QCheckBox(Texto, Padre);
  c->setObjectName(QString::fromLatin1(Nombre));
  return c;
}

QPushButton* BotonDeAccion(QWidget* Padre, const char* Nombre, const QString& Texto, QAction* Accion) {
  auto* b = new QPushButton(Texto, Padre);
  b->setObjectName(QString::fromLatin1(Nombre));
  b->setEnabled(Accion->isEnabled());
  QObject::connect(b, &QPushButton::clicked, Accion, &QAction::trigger);
  QObject::connect(Accion, &QAction::changed, b, [b, Accion] { b->setEnabled(Accion->isEnabled()); });
  return b;
}

QLabel* TituloMantenimiento(QWidget* Padre, const QString& Texto) {
  auto* l = new QLabel(Texto, Padre);
  l->setObjectName(QStringLiteral("lblTitulo"));
  QFont grande = l->font();
  grande.setPointSizeF(grande.pointSizeF() * 1.4);
  grande.setBold(true);
  l->setFont(grande);
  return l;
}

QLabel* TextoMantenimiento(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* l = new QLabel(Texto, Padre);
  l->setObjectName(QString::fromLatin1(Nombre));
  l->setWordWrap(true);
  return l;
}

QDateEdit* FechaMantenimiento(QWidget* Padre, const char* Nombre) {
  auto* d = new QDateEdit(Padre);
  d->setObjectName(QString::fromLatin1(Nombre));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  return d;
}
