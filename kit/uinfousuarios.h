#pragma once
// Who created and who last changed a record, and when: two lines in a small modal window.

#include <QDialog>
#include <QString>

class QLabel;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

// The two lines. The dates are the UTC texts of the tables' audit columns, shown in local
// time; an empty or unreadable date gives the "Sin datos ..." line.
QString TextoCreacion(const QString& OperadorCreacion, const QString& FechaCreacion);
QString TextoModificacion(const QString& OperadorModificacion, const QString& FechaModificacion);

class TfrmInfoUsuarios : public QDialog {
  Q_OBJECT
public:
  explicit TfrmInfoUsuarios(QWidget* parent = nullptr);
  void Preparar(const QString& OperadorCreacion, const QString& OperadorModificacion, const QString& FechaCreacion,
                const QString& FechaModificacion);

  TMostrovaLiteFormHeader* Header = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
};

void MostrarInfoUsuarios(const QString& OperadorCreacion, const QString& OperadorModificacion,
                         const QString& FechaCreacion, const QString& FechaModificacion);
